#pragma once
// Tallik::Conf::AttendeeInvites: the invite times of the attendee list: an invited or suggested
// person is invited at most once per 10 s; meanwhile their row shows a spinner and the list is
// redrawn once the window has passed. The clock is given (the application time in the window).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class AttendeeInvites {
public:
    static constexpr int64_t kWindowMs = 10000;
    using Clock = std::function<int64_t()>; // milliseconds

    explicit AttendeeInvites(Clock clock) : m_clock(std::move(clock)) {}
    // The application's time since start (tkd_appTime).
    static Clock appClock(TKD::UiContext& ctx);

    // True (and the time stored) when uid may be invited now; false within the window.
    bool tryInvite(uint64_t uid);
    // Within the window of the last invite of uid.
    bool isPending(uint64_t uid) const;
    // The time since the last invite of uid while pending (the delay of the row's redraw).
    std::optional<int64_t> sinceLast(uint64_t uid) const;

private:
    Clock m_clock;
    std::map<uint64_t, int64_t> m_times;
};

} // namespace Tallik::Conf
