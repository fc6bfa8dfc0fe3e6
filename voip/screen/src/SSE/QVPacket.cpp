/*
 * Reads and writes packets framed as start magic, type, payload and end magic, four bytes for each
 * part but the payload. open has to succeed before getCursorShape may read the payload. Numbers
 * are copied in the machine's byte order.
 */
#include "SSE/QVPacket.h"

#include "Log/Log.h"

#include <cstring>

namespace qv::SSE {

namespace {

uint32_t u32At(const uint8_t* p) noexcept
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void putU32(uint8_t* p, uint32_t v) noexcept
{
    std::memcpy(p, &v, 4);
}

} // namespace

bool QVPacket::open(const uint8_t* data, uint32_t size)
{
    // The frame alone takes 12 bytes, so 12 is the smallest size and means an empty payload.
    if (!data || size <= 11) {
        LOG_PNC("qv::SSE:: too small bytes %u for QV packet", size);
        return false;
    }
    const uint32_t start = u32At(data), end = u32At(data + size - 4);
    if (start != kStartMagic) {
        LOG_PNC("qv::SSE:: bad start magic %08X for QV packet", start);
        return false;
    }
    if (end != kEndMagic) {
        LOG_PNC("qv::SSE:: bad end magic %08X for QV packet", end);
        return false;
    }
    type = u32At(data + 4);
    // Points into the caller's buffer, which must outlive the packet's use.
    payload = data + 8;
    payloadSize = size - 12;
    return true;
}

bool QVPacket::getCursorShape(CursorShape& out) const
{
    if (payloadSize < 4) {
        LOG_PNC("qv::SSE:: too small data (%u bytes) for cursor shape", payloadSize);
        return false;
    }
    const uint32_t n = u32At(payload);
    out.length = n;
    // Summed in 64 bits because a length near the 32-bit limit would wrap and pass. A 100-byte
    // image needs a payload of 112.
    if (uint64_t{payloadSize} >= uint64_t{4} + n + 8) {
        out.image = payload + 4;
        out.x = static_cast<int32_t>(u32At(payload + 4 + n));
        out.y = static_cast<int32_t>(u32At(payload + 8 + n));
        return true;
    }
    LOG_PNC("qv::SSE:: too small data (%u bytes) for cursor shape (image size %u)", payloadSize, n);
    out.length = 0;
    return false;
}

void QVPacket::writeCursorShape(std::vector<uint8_t>& out, int32_t x, int32_t y, const std::vector<uint8_t>& image)
{
    const uint32_t n = static_cast<uint32_t>(image.size());
    // The 24 bytes are start, type, length, x, y and end. A 100-byte image gives 124, which open
    // reads as a payload of 112.
    out.resize(n + 24);
    putU32(out.data(), kStartMagic);
    putU32(out.data() + 4, kCursorShape);
    putU32(out.data() + 8, n);
    if (n) std::memcpy(out.data() + 12, image.data(), n);
    putU32(out.data() + 12 + n, static_cast<uint32_t>(x));
    putU32(out.data() + 16 + n, static_cast<uint32_t>(y));
    putU32(out.data() + 20 + n, kEndMagic);
}

} // namespace qv::SSE
