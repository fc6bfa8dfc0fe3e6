/*
 * Words the time left until a meeting starts, checking the longest spans first.
 */
#include "Tallik/Meetings/MeetingTimeText.h"

namespace Tallik::Meetings {

QString MeetingTimeText::text(int64_t s, const std::function<QString()>& dateTime)
{
    if (s < 0 || s > 3600) return dateTime ? dateTime() : QString();
    if (s > 3540) return "in 1 hour";
    // Rounds up: 61 s gives 120 / 60 = 2.
    if (s > 60) return "in " + QString::number((s + 59) / 60) + " minutes";
    if (s == 0) return "Meeting is ongoing";
    return "in " + QString::number(s) + " seconds";
}

} // namespace Tallik::Meetings
