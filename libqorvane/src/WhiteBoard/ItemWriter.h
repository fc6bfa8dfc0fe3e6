#pragma once
// WhiteBoard::ItemWriter: the output buffer items are written into, one record per reliable-data
// message: bytes appended at the length, the buffer grown (grow) when they would pass its
// capacity. WhiteBoard::ItemBuffer keeps it in a heap block. Used under the painter's lock.
#include "WhiteBoard/Item.h"

#include <cstddef>
#include <cstdint>

namespace WhiteBoard {

class ItemWriter {
public:
    ItemWriter() = default;
    ItemWriter(const ItemWriter&) = delete;
    ItemWriter& operator=(const ItemWriter&) = delete;

protected:
    // Makes the buffer at least newCapacity bytes long (m_data and m_capacity follow).
    virtual void grow(uint32_t newCapacity) = 0;

public:
    virtual ~ItemWriter() = default;

    // Writes the item's record against the receiver's state; false when it has nothing new.
    bool write(const Item& item, const State& state);
    void putU16(uint16_t v) { put(&v, 2); }
    void putU32(uint32_t v) { put(&v, 4); }
    void putI32(int32_t v) { put(&v, 4); }
    // Throws std::length_error when grow left too little room.
    void put(const void* bytes, size_t n);

    const uint8_t* data() const noexcept { return m_data; }
    uint32_t length() const noexcept { return m_length; }
    uint32_t capacity() const noexcept { return m_capacity; }
    void clear() noexcept { m_length = 0; }

protected:
    uint8_t* m_data = nullptr;
    uint32_t m_length = 0;
    uint32_t m_capacity = 0;
};

class ItemBuffer : public ItemWriter {
public:
    explicit ItemBuffer(uint32_t capacity);
    ~ItemBuffer() override;

protected:
    // Reallocates the block to exactly newCapacity bytes; throws std::bad_alloc when that fails.
    void grow(uint32_t newCapacity) override;
};

} // namespace WhiteBoard
