/*
 * Serves bits from a private copy of the payload. getBits() and peekBits() check the remaining
 * length before calling fetch(), which does no checking itself.
 */
#include "QVCodec/RMBitStream.h"

#include <cstring>

namespace QVCodec {

bool RMBitStream::init(const uint8_t* data, size_t size)
{
    if (!data || size < 1) return false;
    m_buffer.resize(size + 8);
    std::memcpy(m_buffer.data(), data, size);
    // fetch() loads eight bytes at a time, so a read near the end runs into these zeros instead of
    // past the buffer.
    std::memset(m_buffer.data() + size, 0, 8);
    m_bits = 8 * size;
    m_pos = 0;
    return true;
}

uint32_t RMBitStream::fetch(int32_t n) const noexcept
{
    // Zero bits would mean a shift by 64, which is undefined. Up to 7 skipped bits plus 32 wanted
    // ones fit in 64.
    if (n == 0) return 0;
    const uint8_t* p = m_buffer.data() + (m_pos >> 3);
    uint64_t v = 0;
    for (int32_t i = 0; i < 8; ++i) v = (v << 8) | p[i];
    v <<= (m_pos & 7);
    return static_cast<uint32_t>(v >> (64 - n));
}

uint32_t RMBitStream::getBits(int32_t n)
{
    if (n <= 0) return 0;
    if (n > 32 || m_bits - m_pos < static_cast<size_t>(n)) throw Exception("Not enought data at  RMBitStream::Get");
    const uint32_t v = fetch(n);
    m_pos += n;
    return v;
}

int64_t RMBitStream::peekBits(int32_t n) const noexcept
{
    if (n <= 0) return 0;
    if (n > 32 || m_bits - m_pos < static_cast<size_t>(n)) return -1;
    return fetch(n);
}

// Grows the word bit by bit and compares it with entries of that length; bits read stay consumed
// on failure.
int32_t RMBitStream::getCode(const Code* codes, size_t count, int32_t maxLength)
{
    uint32_t acc = 0;
    for (int32_t len = 1; len <= maxLength; ++len) {
        acc = (acc << 1) | getBits(1);
        for (size_t i = 0; i < count; ++i) {
            if (codes[i].length == len && codes[i].code == acc) return codes[i].symbol;
        }
    }
    throw Exception("RMBitStream::getCode() - no code word matches");
}

} // namespace QVCodec
