/*
 * Packs bit fields into 32-bit words stored high byte first, so the earliest bit is the top bit of
 * the first byte. New bits collect in m_acc, m_free counts the room left there, and a full word
 * goes out at m_cursor. init() must come first. Calling it again or destroying the writer can
 * still store padding through finish(), so the buffer has to outlive its use here.
 */
#include "QVCodec/WMBitStream.h"

#include <algorithm>

namespace QVCodec {

WMBitStream::~WMBitStream()
{
    finish();
}

bool WMBitStream::init(uint8_t* buffer, size_t capacity) noexcept
{
    if (!buffer || capacity < 1) return false;
    finish();
    m_start = buffer;
    m_cursor = buffer;
    m_capacity = capacity;
    // Only whole words are used: 9 bytes give 8, and 1 to 3 bytes give an empty range, where
    // init() returns true but isValid() is false.
    m_end = buffer + (capacity & ~size_t{3});
    m_free = 32;
    m_acc = 0;
    return true;
}

void WMBitStream::storeWord(uint32_t word) noexcept
{
    m_cursor[0] = static_cast<uint8_t>(word >> 24);
    m_cursor[1] = static_cast<uint8_t>(word >> 16);
    m_cursor[2] = static_cast<uint8_t>(word >> 8);
    m_cursor[3] = static_cast<uint8_t>(word);
}

void WMBitStream::putBits(uint32_t value, int32_t n) noexcept
{
    if (n <= 0 || !isValid()) return;
    if (n < 32) value &= (1u << n) - 1;
    if (n < m_free) {
        m_acc = (m_acc << n) | value;
        m_free -= n;
        return;
    }
    // The value completes the word and rest bits carry over: with m_free 4 and n 10, the top 4
    // bits fill the word, rest is 6 and m_free becomes 26. An empty accumulator is handled apart
    // because shifting 32 bits by 32 is undefined.
    const int32_t rest = n - m_free;
    const uint32_t word = m_free == 32 ? value : (m_acc << m_free) | (value >> rest);
    storeWord(word);
    m_cursor += 4;
    m_acc = rest ? value & ((1u << rest) - 1) : 0;
    m_free = 32 - rest;
    // Bits that overhang the last word are dropped here, so bitsWritten() stops at the usable
    // size.
    if (!isValid()) {
        m_acc = 0;
        m_free = 32;
    }
}

void WMBitStream::putCode(int32_t symbol, const CodeTable& table) noexcept
{
    const int32_t i = symbol - table.first;
    if (i < 0 || i >= table.count) return;
    putBits(table.codes[i], table.lengths[i]);
}

uint32_t WMBitStream::bitsAt(size_t offset, int32_t n) const noexcept
{
    uint32_t out = 0;
    const size_t stored = 8 * static_cast<size_t>(m_cursor - m_start);
    for (int32_t i = 0; i < n; ++i) {
        const size_t b = offset + i;
        uint32_t bit;
        if (b < stored)
            bit = (m_start[b >> 3] >> (7 - (b & 7))) & 1;
        else
            bit = (m_acc >> (32 - m_free - 1 - (b - stored))) & 1;
        out = (out << 1) | bit;
    }
    return out;
}

void WMBitStream::copyBits(const WMBitStream& source, size_t offset, size_t count) noexcept
{
    const size_t have = source.bitsWritten();
    if (offset > have) offset = have;
    count = std::min(count, have - offset);
    while (count > 0 && isValid()) {
        const int32_t n = static_cast<int32_t>(std::min<size_t>(count, 32));
        putBits(source.bitsAt(offset, n), n);
        offset += n;
        count -= n;
    }
}

void WMBitStream::alignToByte() noexcept
{
    if (!isValid()) return;
    const int32_t pad = m_free & 7;
    if (pad) putBits(0xFFu, pad);
    // The cursor stays put, so later bits go on filling m_acc and the finished word overwrites
    // this partial one.
    if (isValid() && m_free < 32) storeWord(m_acc << m_free);
}

size_t WMBitStream::bitsWritten() const noexcept
{
    if (!m_start) return 0;
    return 8 * static_cast<size_t>(m_cursor - m_start) + 32 - m_free;
}

size_t WMBitStream::bytesWritten() const noexcept
{
    if (!m_start) return 0;
    return static_cast<size_t>(m_cursor - m_start) + (32 - m_free + 7) / 8;
}

void WMBitStream::finish() noexcept
{
    if (m_start) alignToByte();
    m_start = m_end = m_cursor = nullptr;
    m_capacity = 0;
    m_free = 32;
    m_acc = 0;
}

} // namespace QVCodec
