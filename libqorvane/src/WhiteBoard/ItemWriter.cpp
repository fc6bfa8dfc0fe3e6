/*
 * Serialises items as a header plus whatever payload the receiver lacks, appending to a buffer
 * that a subclass enlarges on demand.
 */
#include "WhiteBoard/ItemWriter.h"

#include "Log/Log.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace WhiteBoard {

void ItemWriter::put(const void* bytes, size_t n)
{
    if (n == 0) return;
    // Compared by subtraction, because m_length + n could wrap in 32 bits.
    if (n > UINT32_MAX - m_length) throw std::length_error("WhiteBoard::ItemWriter: record too long");
    const uint32_t end = m_length + static_cast<uint32_t>(n);
    if (end > m_capacity) grow(end);
    if (end > m_capacity) throw std::length_error("WhiteBoard::ItemWriter: no room");
    std::memcpy(m_data + m_length, bytes, n);
    m_length = end;
}

ItemBuffer::ItemBuffer(uint32_t capacity)
{
    if (capacity) grow(capacity);
}

ItemBuffer::~ItemBuffer()
{
    std::free(m_data);
}

void ItemBuffer::grow(uint32_t newCapacity)
{
    void* block = std::realloc(m_data, newCapacity ? newCapacity : 1);
    // A failed realloc leaves the old block valid, and m_data still points to it for the
    // destructor to free.
    if (!block) throw std::bad_alloc();
    m_data = static_cast<uint8_t*>(block);
    m_capacity = newCapacity;
}

bool ItemWriter::write(const Item& item, const State& state)
{
    uint32_t count;
    if (item.id < state.id) return false;
    if (item.id == state.id) {
        if (item.version == state.version) return false;
        if (item.version < state.version) {
            LOG_PNC("Try write item %u.%u, last state is %u.%u", item.id, item.version, state.id, state.version);
            return false;
        }
        // The count is what the receiver lacks: item 7.5 against state 7.3 gives 2, against state
        // 6.9 the full 5.
        count = item.version - state.version;
    } else {
        count = item.version;
    }
    putU16(static_cast<uint16_t>(item.type));
    putU16(static_cast<uint16_t>(count));
    putU32(item.id);
    putU32(item.version);
    item.writePayload(*this, state);
    return true;
}

} // namespace WhiteBoard
