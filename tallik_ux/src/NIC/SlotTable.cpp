#include "NIC/SlotTable.h"

namespace NIC {

const uint32_t* SlotTable::word(uint32_t index) const noexcept
{
    if (index < kInlineWords) return &m_inline[index];
    index -= kInlineWords;
    return index < m_heap.size() ? &m_heap[index] : nullptr;
}

uint32_t* SlotTable::word(uint32_t index) noexcept
{
    return const_cast<uint32_t*>(static_cast<const SlotTable*>(this)->word(index));
}

uint32_t SlotTable::state(uint32_t slot) const noexcept
{
    const uint32_t* w = word(slot / 16);
    return w ? (*w >> ((slot % 16) * 2)) & 3u : Free;
}

void SlotTable::mark(uint32_t slot, uint32_t bits)
{
    const uint32_t index = slot / 16;
    if (index >= kInlineWords && index - kInlineWords >= m_heap.size()) m_heap.resize(index - kInlineWords + 1, 0u);
    *word(index) |= (bits & 3u) << ((slot % 16) * 2);
    if (slot >= m_count) m_count = slot + 1;
}

uint32_t SlotTable::lowestFree() const noexcept
{
    for (uint32_t slot = 0; slot < m_count; ++slot)
        if (state(slot) == Free) return slot;
    return m_count;
}

} // namespace NIC
