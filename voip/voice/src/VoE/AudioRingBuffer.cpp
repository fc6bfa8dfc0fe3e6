/*
 * Copies whole elements in and out of the caller's storage, shortening a request to what is filled
 * or free and splitting it at the end of the storage.
 */
#include "VoE/AudioRingBuffer.h"

#include <algorithm>
#include <cstring>

namespace qv::VoE {

bool AudioRingBuffer::setup(size_t elementSize, uint32_t capacity, uint8_t* storage)
{
    if (capacity == 0 || (capacity & (capacity - 1)) != 0) return false;
    m_elementSize = elementSize;
    m_capacity = capacity;
    m_indexMask = 2 * capacity - 1;
    m_storageMask = capacity - 1;
    m_storage = storage;
    clear();
    return true;
}

uint32_t AudioRingBuffer::read(uint8_t* out, uint32_t n)
{
    n = std::min(n, fill());
    for (uint32_t done = 0; done < n;) {
        const uint32_t at = m_read & m_storageMask;
        const uint32_t run = std::min(n - done, m_capacity - at);
        std::memcpy(out + done * m_elementSize, m_storage + at * m_elementSize, run * m_elementSize);
        done += run;
        m_read = (m_read + run) & m_indexMask;
    }
    return n;
}

uint32_t AudioRingBuffer::write(const uint8_t* in, uint32_t n)
{
    n = std::min(n, free());
    for (uint32_t done = 0; done < n;) {
        // With capacity 8, m_write 14 and 5 elements to store, the first run puts 2 at slot 6; the
        // index then wraps from 16 to 0, and the second run puts 3 at slot 0.
        const uint32_t at = m_write & m_storageMask;
        const uint32_t run = std::min(n - done, m_capacity - at);
        std::memcpy(m_storage + at * m_elementSize, in + done * m_elementSize, run * m_elementSize);
        done += run;
        m_write = (m_write + run) & m_indexMask;
    }
    return n;
}

} // namespace qv::VoE
