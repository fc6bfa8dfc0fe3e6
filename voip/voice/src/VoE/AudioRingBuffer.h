#pragma once
// qv::VoE::AudioRingBuffer: a ring of fixed-size elements (one sample of every channel) over
// storage it does not own. Capacity is a power of two; the indices run modulo twice the capacity,
// so a full ring and an empty ring differ. One thread at a time.
#include <cstddef>
#include <cstdint>

namespace qv::VoE {

class AudioRingBuffer {
public:
    // False for a capacity that is not a power of two.
    bool setup(size_t elementSize, uint32_t capacity, uint8_t* storage);
    void clear() { m_write = m_read = 0; }
    uint32_t fill() const { return (m_write - m_read) & m_indexMask; }
    uint32_t free() const { return m_capacity - fill(); }
    uint32_t capacity() const { return m_capacity; }
    // Up to n elements; answer how many.
    uint32_t read(uint8_t* out, uint32_t n);
    uint32_t write(const uint8_t* in, uint32_t n);

private:
    uint32_t m_capacity = 0;
    uint32_t m_write = 0, m_read = 0;
    uint32_t m_indexMask = 0, m_storageMask = 0;
    size_t m_elementSize = 0;
    uint8_t* m_storage = nullptr;
};

} // namespace qv::VoE
