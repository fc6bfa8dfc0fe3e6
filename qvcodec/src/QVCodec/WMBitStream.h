#pragma once
// QVCodec::WMBitStream: the screen codec's bit writer over a caller's buffer, most significant bit
// first, whole 32-bit words stored as they fill. Once the buffer is full later bits are ignored
// and isValid() turns false. One thread at a time.
#include <cstddef>
#include <cstdint>

namespace QVCodec {

class WMBitStream {
public:
    // A code table: codes[i] and lengths[i] give the code word of symbol first + i.
    struct CodeTable {
        int32_t first;
        int32_t count;
        const uint32_t* codes;
        const uint8_t* lengths;
    };

    WMBitStream() = default;
    WMBitStream(const WMBitStream&) = delete;
    WMBitStream& operator=(const WMBitStream&) = delete;
    ~WMBitStream();

    bool init(uint8_t* buffer, size_t capacity) noexcept;
    void putBits(uint32_t value, int32_t n) noexcept;
    void putCode(int32_t symbol, const CodeTable& table) noexcept;
    // Appends count bits of source's output from bit offset on (both clamped to what it holds).
    void copyBits(const WMBitStream& source, size_t offset, size_t count) noexcept;
    // Pads with 1-bits to a byte boundary and stores the partial word.
    void alignToByte() noexcept;

    size_t bitsWritten() const noexcept;
    size_t bytesWritten() const noexcept;
    bool isValid() const noexcept { return m_start && m_cursor < m_end; }
    const uint8_t* data() const noexcept { return m_start; }

private:
    void storeWord(uint32_t word) noexcept;
    void finish() noexcept;
    // Bits [offset, offset + n) of the output, n <= 32.
    uint32_t bitsAt(size_t offset, int32_t n) const noexcept;

    uint8_t* m_start = nullptr;
    uint8_t* m_end = nullptr;
    uint8_t* m_cursor = nullptr;
    size_t m_capacity = 0;
    int32_t m_free = 32;
    uint32_t m_acc = 0;
};

} // namespace QVCodec
