#pragma once
// WhiteBoard::ItemWriter: the output buffer items are written into, one record per reliable-data
// message; WhiteBoard::ItemBuffer keeps it on the heap. Used under the painter's lock.
#include "WhiteBoard/Item.h"

#include <cstdint>
#include <vector>

namespace WhiteBoard {

class ItemWriter {
public:
    virtual ~ItemWriter() = default;

    // Writes the item's record against the receiver's state; false when it has nothing new.
    bool write(const Item& item, const State& state);
    void putU16(uint16_t v) { put(&v, 2); }
    void putU32(uint32_t v) { put(&v, 4); }
    void putI32(int32_t v) { put(&v, 4); }
    void put(const void* bytes, size_t n);

    const uint8_t* data() const noexcept { return m_bytes.data(); }
    size_t length() const noexcept { return m_bytes.size(); }
    void clear() noexcept { m_bytes.clear(); }

protected:
    std::vector<uint8_t> m_bytes;
};

class ItemBuffer : public ItemWriter {
public:
    explicit ItemBuffer(size_t capacity) { m_bytes.reserve(capacity); }
};

} // namespace WhiteBoard
