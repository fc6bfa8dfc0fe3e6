#pragma once
// QVCodec::RMBitStream: the screen codec's bit reader over its own copy of one payload, most
// significant bit first. Reading past the end throws; the payload is outside input.
#include "Exception.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QVCodec {

class RMBitStream {
public:
    // One code word of a prefix code: code in its low length bits.
    struct Code {
        uint32_t code;
        uint8_t length;
        int32_t symbol;
    };

    bool init(const uint8_t* data, size_t size);
    // The next n (0-32) bits; throws Exception("Not enought data at  RMBitStream::Get").
    uint32_t getBits(int32_t n);
    // The next n bits without consuming them, or -1 when they are not there.
    int64_t peekBits(int32_t n) const noexcept;
    // Decodes one code word of a prefix code given as a list; throws when no word matches.
    int32_t getCode(const Code* codes, size_t count, int32_t maxLength);
    bool hasData() const noexcept { return m_pos < m_bits; }
    size_t bitsLeft() const noexcept { return m_bits - m_pos; }

private:
    uint32_t fetch(int32_t n) const noexcept;

    std::vector<uint8_t> m_buffer; // payload, then 8 zero bytes
    size_t m_bits = 0;
    size_t m_pos = 0;
};

} // namespace QVCodec
