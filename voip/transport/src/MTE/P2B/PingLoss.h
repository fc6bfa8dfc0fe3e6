#pragma once
// qv::MTE::P2B::PingLoss: the share of a channel's bridge pings that get no answer, over the last
// kSlots timer ticks (20 s at 250 ms), with hysteresis: the line turns lossy once the window has
// at least kMinSent pings and loses kLossyPercent of them or more, and turns good again only once
// such a window loses kGoodPercent or less. The bridge answers every ping, so a ping and its
// answer meet the loss of both directions: 19 % on a line that loses 10 % each way. An
// established channel sends about one ping a tick, and a window of fewer than 64 of them strays
// past the upper bound on such a line now and then by chance alone. Counts only: the caller's
// ticks are its clock.
#include <array>
#include <cstdint>

namespace qv::MTE::P2B {

class PingLoss {
public:
    static constexpr int kSlots = 80;
    static constexpr uint32_t kMinSent = 64;
    static constexpr uint32_t kLossyPercent = 42;
    static constexpr uint32_t kGoodPercent = 20;

    void sent() noexcept { ++m_slots[m_slot].sent; }
    void answered() noexcept { ++m_slots[m_slot].answered; }
    // Ends the current slot and decides; true when the line changed between good and lossy.
    bool tick() noexcept;
    void reset() noexcept;

    bool lossy() const noexcept { return m_lossy; }
    // The percentage of the window's pings that got no answer (0 without pings).
    uint32_t lostPercent() const noexcept;
    uint32_t sentInWindow() const noexcept;

private:
    struct Slot {
        uint32_t sent = 0, answered = 0;
    };
    std::array<Slot, kSlots> m_slots{};
    int m_slot = 0;
    bool m_lossy = false;
};

} // namespace qv::MTE::P2B
