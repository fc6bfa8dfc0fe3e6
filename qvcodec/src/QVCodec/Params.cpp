/*
 * Turns the parameter record into bytes and back. An entry is a type byte, a byte holding the
 * value count minus one, then 16-bit values, low byte first. read() uses that count to step over
 * types it does not know.
 */
#include "QVCodec/Params.h"

namespace QVCodec {

namespace {

void entry(std::vector<uint8_t>& out, uint8_t type, uint32_t value)
{
    out.push_back(type);
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

} // namespace

std::vector<uint8_t> Params::write() const
{
    std::vector<uint8_t> out;
    out.reserve(24);
    entry(out, 0, 0x0100);
    entry(out, 1, static_cast<uint32_t>(width));
    entry(out, 2, static_cast<uint32_t>(height));
    entry(out, 3, static_cast<uint32_t>(blockSize));
    entry(out, 4, quality < 0 ? kLossless : static_cast<uint32_t>(quality));
    entry(out, 5, static_cast<uint32_t>(colorBits));
    return out;
}

bool Params::read(const uint8_t* data, size_t size)
{
    // Works on a copy so a refused record changes nothing; types absent from the data keep their
    // current values.
    Params p = *this;
    size_t at = 0;
    while (data && size - at >= 4) {
        const uint8_t type = data[at];
        const size_t n = data[at + 1];
        const int32_t value = data[at + 2] | (data[at + 3] << 8);
        switch (type) {
        case 1: p.width = value; break;
        case 2: p.height = value; break;
        case 3: p.blockSize = value; break;
        case 4: p.quality = value; break;
        case 5: p.colorBits = value; break;
        default: break;
        }
        const size_t length = 2 + 2 * (n + 1);
        // Ends at the last or a cut-off entry, and keeps at below size so size - at cannot wrap.
        if (length >= size - at) break;
        at += length;
    }
    if (p.width < 1 || p.height < 1 || p.blockSize < 1) return false;
    *this = p;
    return true;
}

} // namespace QVCodec
