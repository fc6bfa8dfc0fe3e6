/*
 * Converts between the repeat choices of a meeting form and the single repeat code, and works out
 * what the start date allows: its week of the month, the monthly options and the first half-hour
 * start. The weekday helpers are shared by code() and monthlyOptions(), so both agree on which
 * dates count as last.
 */
#include "Tallik/Meetings/MeetingRepeat.h"

#include "TallikUtils/TextUtils.h"

#include <algorithm>

namespace Tallik::Meetings {

const std::vector<QString>& MeetingRepeat::repeatModes()
{
    static const std::vector<QString> texts{"Every day", "Every week", "Bi-weekly", "Every month"};
    return texts;
}

int64_t MeetingRepeat::initialStartMs(int64_t nowMs)
{
    // Rounds up to a multiple of 1'800'000 ms, half an hour. A time already on a multiple stays,
    // as one less than the step is added: 1'800'000 stays, 1'800'001 becomes 3'600'000.
    const int64_t t = nowMs + 1'799'999;
    return t - t % 1'800'000;
}

int MeetingRepeat::weekOfMonth(const QDate& date)
{
    return (date.day() + 6) / 7;
}

bool MeetingRepeat::isLastWeekday(const QDate& date)
{
    const int week = weekOfMonth(date);
    // A fifth occurrence is the last by necessity. A fourth is the last only if a week later is
    // another month: 25 April is, since 2 May follows, but 22 April is not.
    return week == 5 || (week == 4 && date.addDays(7).month() != date.month());
}

QString MeetingRepeat::dayName(const QDate& date)
{
    static const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Qt counts Monday as 1 and Sunday as 7; the remainder moves Sunday to index 0.
    return names[date.dayOfWeek() % 7];
}

int MeetingRepeat::code(const QDate& start) const
{
    if (!enabled) return NoRepeat;
    switch (mode) {
    case everyDay: return OnDays;
    case everyWeek: return Weekly;
    case biWeekly: return BiWeekly;
    default: break;
    }
    if (!monthByWeekday) return MonthlyByDay;
    // A fifth weekday has no numbered form, so it becomes the last one even when lastWeekday is
    // not set.
    return weekOfMonth(start) > 4 || (lastWeekday && isLastWeekday(start)) ? MonthlyLastWeekday : MonthlyByWeekday;
}

MeetingRepeat MeetingRepeat::fromCode(int code, int days)
{
    MeetingRepeat r;
    r.days = days;
    r.enabled = code != NoRepeat;
    switch (code) {
    case OnDays: r.mode = everyDay; break;
    case Weekly: r.mode = everyWeek; break;
    case BiWeekly: r.mode = biWeekly; break;
    case MonthlyByDay:
        r.mode = everyMonth;
        r.monthByWeekday = false;
        break;
    case MonthlyByWeekday: r.mode = everyMonth; break;
    case MonthlyLastWeekday:
        r.mode = everyMonth;
        r.lastWeekday = true;
        break;
    default: break;
    }
    return r;
}

QString MeetingRepeat::occursText(int code, const QDateTime& start, const QString& time)
{
    if (code == Weekly) return "Occurs every " + dayName(start.date()) + " at " + time;
    if (code == BiWeekly) return "Occurs bi-weekly on " + dayName(start.date()) + " at " + time;
    // Other codes give an empty string, not a general text.
    return {};
}

std::vector<QString> MeetingRepeat::monthlyOptions(const QDate& start)
{
    static const char* nth[] = {"First", "Second", "Third", "Fourth"};
    std::vector<QString> options{"On day " + TallikUtils::TextUtils::ordinal(start.day())};
    const int week = weekOfMonth(start);
    // A fourth weekday that is also the last gets both entries, a fifth only "Last": 25 April
    // offers three options, 29 April two.
    if (week <= 4) options.push_back(QString(nth[week - 1]) + " " + dayName(start));
    if (isLastWeekday(start)) options.push_back("Last " + dayName(start));
    return options;
}

MeetingRepeat::Changes MeetingRepeat::changes(const std::vector<uint64_t>& current,
                                              const std::vector<uint64_t>& selected, uint64_t owner)
{
    // Starts by marking everyone but the owner for removal, then unmarks those still selected and
    // adds the rest. With current 1, 2, 3, selected 2, 4 and owner 1, it removes 3 and adds 4.
    Changes c;
    for (uint64_t id : current)
        if (id != owner) c.remove.push_back(id);
    for (uint64_t id : selected) {
        if (id == owner) continue;
        auto it = std::find(c.remove.begin(), c.remove.end(), id);
        if (it != c.remove.end())
            c.remove.erase(it);
        else
            c.add.push_back(id);
    }
    return c;
}

} // namespace Tallik::Meetings
