#pragma once
// QVCodec::TransferQueue: the screen encoder's tiles waiting to be sent, at most one entry per tile,
// first queued first sent; a tile queued again keeps its place and takes the newer frame number.
// Reads payloads from its owner's store. Owned by one QVCodec::ScreenEncoderImpl, used on its thread.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QVCodec {

class TransferQueue {
public:
    // Where popped payloads come from: tile i's payload is sizes[i] bytes at i * slotSize.
    struct Store {
        const std::vector<int32_t>* sizes = nullptr;
        const std::vector<uint8_t>* bytes = nullptr;
        size_t slotSize = 0;
    };

    void reset(const Store& owner, int32_t count);
    // False when empty; else the oldest tile's block id and a copy of its payload.
    bool pop(uint32_t* id, std::vector<uint8_t>& bytes);
    // Indices at or beyond the item count are refused (skipped).
    void push(const std::vector<int32_t>& indices, uint64_t tag);
    void push(int32_t index, uint64_t tag);
    void pushAll(uint64_t tag);
    void clear();

    int32_t count() const noexcept { return m_count; }
    bool empty() const noexcept { return m_count == 0; }

private:
    struct Item {
        uint64_t tag = 0;
        int32_t next = -1;
        int32_t prev = -1;
    };

    Store m_owner;
    int32_t m_head = -1;
    int32_t m_count = 0;
    std::vector<Item> m_items;
};

} // namespace QVCodec
