/*
 * Keeps waiting tiles in a circular doubly linked list threaded through one array slot per tile,
 * so queueing, the duplicate check and removal need no search. The head's prev is the tail, and
 * next = -1 marks a tile that is not queued. Payloads are read from the owner's vectors at pop,
 * not at push, so those vectors must outlive their use here.
 */
#include "QVCodec/TransferQueue.h"

#include "Log/Log.h"

namespace QVCodec {

void TransferQueue::reset(const Store& owner, int32_t count)
{
    m_owner = owner;
    m_head = -1;
    m_count = 0;
    m_items.assign(static_cast<size_t>(count < 0 ? 0 : count), Item{});
}

void TransferQueue::clear()
{
    reset(m_owner, static_cast<int32_t>(m_items.size()));
}

void TransferQueue::push(int32_t index, uint64_t tag)
{
    // Leaves 0-65535, the tile half of the block id, so only the upper bound needs checking.
    index &= 0xFFFF;
    if (index >= static_cast<int32_t>(m_items.size())) {
        LOG_WRN("TransferQueue::push() - tile %d beyond %zu tiles", index, m_items.size());
        return;
    }
    Item& item = m_items[index];
    // Set before the queued check, so a waiting tile gets the newer tag without moving.
    item.tag = tag;
    if (item.next >= 0) return;
    if (m_head < 0) {
        item.next = item.prev = index;
        m_head = index;
    } else {
        const int32_t tail = m_items[m_head].prev;
        item.prev = tail;
        item.next = m_head;
        m_items[tail].next = index;
        m_items[m_head].prev = index;
    }
    ++m_count;
}

void TransferQueue::push(const std::vector<int32_t>& indices, uint64_t tag)
{
    for (int32_t i : indices) push(i, tag);
}

void TransferQueue::pushAll(uint64_t tag)
{
    for (int32_t i = 0; i < static_cast<int32_t>(m_items.size()); ++i) push(i, tag);
}

bool TransferQueue::pop(uint32_t* id, std::vector<uint8_t>& bytes)
{
    if (m_head < 0) return false;
    const int32_t a = m_head;
    Item& item = m_items[a];
    bytes.clear();
    if (m_owner.sizes && m_owner.bytes && a < static_cast<int32_t>(m_owner.sizes->size())) {
        const int32_t size = (*m_owner.sizes)[a];
        const size_t at = static_cast<size_t>(a) * m_owner.slotSize;
        // A missing or out-of-range payload leaves bytes empty, yet the tile is still removed and
        // true returned.
        if (size > 0 && static_cast<size_t>(size) <= m_owner.slotSize && at + size <= m_owner.bytes->size()) {
            bytes.assign(m_owner.bytes->begin() + at, m_owner.bytes->begin() + at + size);
        }
    }
    // Only the tag's low 16 bits survive: tag 3, tile 5 gives 196613.
    if (id) *id = static_cast<uint32_t>(static_cast<uint32_t>(item.tag) * 65536u + static_cast<uint32_t>(a));
    if (item.next == a) {
        m_head = -1;
    } else {
        m_items[item.prev].next = item.next;
        m_items[item.next].prev = item.prev;
        m_head = item.next;
    }
    item.next = item.prev = -1;
    --m_count;
    return true;
}

} // namespace QVCodec
