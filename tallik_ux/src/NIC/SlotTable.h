#pragma once
// NIC::SlotTable: the numbered file slots of one URL hash. Each slot has a 2-bit state: bit 0 found
// on disk by the start-up scan, bit 1 claimed by a record in this run; states are only ORed in. The
// states of the first 48 slots live in the table itself, the rest in a heap array that grows to the
// highest slot set. Engine thread only.
#include <array>
#include <cstdint>
#include <vector>

namespace NIC {

class SlotTable {
public:
    enum : uint32_t { Free = 0, OnDisk = 1, Claimed = 2 };
    static constexpr uint32_t kInlineSlots = 48;

    // One more than the highest slot set; 0 when none was.
    uint32_t count() const noexcept { return m_count; }
    uint32_t state(uint32_t slot) const noexcept;
    void mark(uint32_t slot, uint32_t bits);
    // The lowest slot in state Free, or count() when none below it is.
    uint32_t lowestFree() const noexcept;

private:
    static constexpr uint32_t kInlineWords = kInlineSlots / 16;
    uint32_t* word(uint32_t index) noexcept;
    const uint32_t* word(uint32_t index) const noexcept;

    uint32_t m_count = 0;
    std::array<uint32_t, kInlineWords> m_inline{};
    std::vector<uint32_t> m_heap;
};

} // namespace NIC
