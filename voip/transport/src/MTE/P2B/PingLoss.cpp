#include "MTE/P2B/PingLoss.h"

namespace qv::MTE::P2B {

uint32_t PingLoss::sentInWindow() const noexcept
{
    uint32_t n = 0;
    for (const Slot& s : m_slots) n += s.sent;
    return n;
}

uint32_t PingLoss::lostPercent() const noexcept
{
    uint32_t sent = 0, answered = 0;
    for (const Slot& s : m_slots) {
        sent += s.sent;
        answered += s.answered;
    }
    // Answers to pings sent just before the window may outnumber its own.
    if (sent == 0 || answered >= sent) return 0;
    return (sent - answered) * 100 / sent;
}

bool PingLoss::tick() noexcept
{
    const bool was = m_lossy;
    if (sentInWindow() >= kMinSent) {
        const uint32_t lost = lostPercent();
        if (!m_lossy && lost >= kLossyPercent) m_lossy = true;
        if (m_lossy && lost <= kGoodPercent) m_lossy = false;
    }
    m_slot = (m_slot + 1) % kSlots;
    m_slots[m_slot] = Slot{};
    return m_lossy != was;
}

void PingLoss::reset() noexcept
{
    m_slots.fill(Slot{});
    m_slot = 0;
    m_lossy = false;
}

} // namespace qv::MTE::P2B
