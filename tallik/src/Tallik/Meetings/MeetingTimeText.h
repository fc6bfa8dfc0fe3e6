#pragma once
// Tallik::Meetings::MeetingTimeText: the time line of a meeting tile from the seconds until its
// start (0 from the start until 15 minutes after it, negative later), and how soon it is
// refreshed.
#include <QString>

#include <cstdint>
#include <functional>

namespace Tallik::Meetings {

struct MeetingTimeText {
    // dateTime: the start's date and time, for the far and the past cases.
    static QString text(int64_t secondsToStart, const std::function<QString()>& dateTime);
    // 1000 ms within 3661 s of the start (and after it), else 60000 ms.
    static int refreshMs(int64_t secondsToStart) { return secondsToStart <= 3661 ? 1000 : 60000; }
};

} // namespace Tallik::Meetings
