/*
 * Stores the last accepted invite time per user id and measures the window from it with the
 * injected clock.
 */
#include "Tallik/Conf/AttendeeInvites.h"

#include "TKD/UiContext.h"

namespace Tallik::Conf {

AttendeeInvites::Clock AttendeeInvites::appClock(TKD::UiContext& ctx)
{
    TKD::UiContext* c = &ctx;
    return [c] { return int64_t(c->main.appTime()); };
}

std::optional<int64_t> AttendeeInvites::sinceLast(uint64_t uid) const
{
    auto it = m_times.find(uid);
    if (it == m_times.end()) return std::nullopt;
    const int64_t passed = m_clock() - it->second;
    // A negative difference, from a clock that went back, counts as no invite under way.
    if (passed < 0 || passed >= kWindowMs) return std::nullopt;
    return passed;
}

bool AttendeeInvites::isPending(uint64_t uid) const
{
    return sinceLast(uid).has_value();
}

bool AttendeeInvites::tryInvite(uint64_t uid)
{
    auto it = m_times.find(uid);
    // "At most 10 000 ms passed": the invite of the window's last millisecond is still refused.
    if (it != m_times.end()) {
        // An invite at 5000 blocks the next through 15000; at 15001 it is accepted and the stored
        // time moves on.
        const int64_t passed = m_clock() - it->second;
        if (passed >= 0 && passed <= kWindowMs) return false;
    }
    m_times[uid] = m_clock();
    return true;
}

} // namespace Tallik::Conf
