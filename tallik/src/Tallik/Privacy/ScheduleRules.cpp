/*
 * Turns a schedule's days and seconds-after-midnight into texts and back, and edits a schedule in
 * place. The setters change the struct they are given and keep nothing between calls, so the
 * caller owns the schedule and passes it in each time. setStart() and setEnd() call each other to
 * keep the start before the end, while typedTime() and periodTime() share the text parsing but
 * treat out-of-range values differently.
 */
#include "Tallik/Privacy/ScheduleRules.h"

#include "TallikUtils/DateTimeUtils.h"

#include <algorithm>

namespace Tallik::Privacy {

namespace {

using TallikUtils::DateTimeUtils;

// Hours 0 and 12 both read as 12, so 00:05 shows as 12:05am and 12:05 as 12:05pm; 17 gives 5.
int64_t periodHour(int64_t hour)
{
    if (hour == 0 || hour == 12) return 12;
    return hour > 12 ? hour - 12 : hour;
}

// HH and MM of a field text, ":" removed.
std::pair<int64_t, int64_t> split(const QString& text)
{
    QString digits = text;
    digits.remove(':');
    // toLongLong() gives 0 for a text that is no number, so an empty field reads as 0 hours and 0
    // minutes.
    return {digits.left(2).toLongLong(), digits.mid(2, 2).toLongLong()};
}

} // namespace

const QStringList& ScheduleRules::week()
{
    static const QStringList days{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return days;
}

QString ScheduleRules::daysText(const QStringList& days)
{
    if (days.isEmpty()) return "No workdays selected";
    // Counts entries and not names, so the list must hold each day once, as toggleDay() returns
    // it.
    if (days.size() == 7) return "Every day";
    QStringList shortNames;
    for (const QString& d : days) shortNames << d.left(3);
    return shortNames.join(", ");
}

QString ScheduleRules::timeText(int64_t seconds, bool is24h)
{
    const auto [hour, minute] = DateTimeUtils::secondsToTimeOfDay(seconds);
    if (is24h) return DateTimeUtils::d2(hour) + ":" + DateTimeUtils::d2(minute);
    return DateTimeUtils::d2(periodHour(hour)) + ":" + DateTimeUtils::d2(minute) + (hour < 12 ? "am" : "pm");
}

QString ScheduleRules::scheduleString(const TKL::Utils::Schedule& s, bool is24h)
{
    return daysText(s.weekdays) + "   " + timeText(s.startTime, is24h) + " - " + timeText(s.endTime, is24h);
}

bool ScheduleRules::isActive(const TKL::Utils::Schedule& s, const QDateTime& localNow)
{
    const QTime t = localNow.time();
    const int64_t now = t.hour() * 3600 + t.minute() * 60;
    // QDate numbers Monday 1 to Sunday 7, and the schedule's list has to use the same numbers.
    // With 09:00-17:00 the status is on from 09:01 through 16:59, as seconds are dropped and both
    // bounds are excluded.
    return s.weekdaysInDateTimeFormat().contains(localNow.date().dayOfWeek()) && s.startTime < now && now < s.endTime;
}

QStringList ScheduleRules::toggleDay(const QStringList& days, const QString& day)
{
    QStringList copy = days;
    if (copy.contains(day))
        copy.removeOne(day);
    else
        copy << day;
    QStringList sorted;
    // Walking week() instead of the copy gives the order and also drops any name that is not a
    // weekday.
    for (const QString& d : week())
        if (copy.contains(d)) sorted << d;
    return sorted;
}

void ScheduleRules::setEnabled(TKL::Utils::Schedule& s, bool on)
{
    s.enabled = on;
    // All three must be unset: a schedule that already has days or a time keeps them when switched
    // on again.
    if (on && s.startTime == 0 && s.endTime == 0 && s.weekdays.isEmpty()) {
        s.startTime = 32400;
        s.endTime = 61200;
        s.weekdays = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
    }
}

void ScheduleRules::setStart(TKL::Utils::Schedule& s, int64_t seconds)
{
    // The cap at 23:58 leaves room for the end: a start of 86280 pushes the end to 86340, still
    // within the day. The mutual calls stop there, since the start is then below the end.
    s.startTime = std::clamp<int64_t>(seconds, 0, kLatestStart);
    // The end selector set in turn runs the end's rule.
    if (s.startTime >= s.endTime) setEnd(s, s.startTime + 60);
}

void ScheduleRules::setEnd(TKL::Utils::Schedule& s, int64_t seconds)
{
    s.endTime = std::clamp<int64_t>(seconds, 0, kDay);
    // An end of 0 would leave no room for a start before it; with 60 the start can still be 0.
    if (s.endTime == 0) s.endTime = 60;
    // The start selector set in turn runs the start's rule (its 23:58 cap included).
    if (s.startTime >= s.endTime) setStart(s, s.endTime - 60);
}

int64_t ScheduleRules::typedTime(const QString& text, bool is24h, bool wasPm)
{
    auto [hh, mm] = split(text);
    if (!is24h) {
        // "05:30" typed while PM was shown becomes 17:30, or 63000; "12:15" typed in AM becomes
        // 00:15, or 900.
        if (wasPm && hh != 12) hh += 12;
        if (!wasPm && hh == 12) hh = 0;
    }
    if (hh > 23) {
        hh = 23;
        mm = 59;
    } else {
        mm = std::min<int64_t>(mm, 59);
    }
    return std::min<int64_t>(hh * 3600 + mm * 60, kDay);
}

int64_t ScheduleRules::periodTime(const QString& text, bool pm)
{
    auto [hh, mm] = split(text);
    if (pm && hh != 12) hh += 12;
    if (!pm && hh == 12) hh = 0;
    if (hh > 24) hh -= 24;
    // Minutes are not held to 59 here, so "11:75" in PM sums to 87300 and is cut to 86400.
    return std::min<int64_t>(hh * 3600 + mm * 60, kDay);
}

QString ScheduleRules::fieldText(int64_t seconds, bool is24h)
{
    const auto [hour, minute] = DateTimeUtils::secondsToTimeOfDay(seconds);
    return DateTimeUtils::d2(is24h ? hour : periodHour(hour)) + ":" + DateTimeUtils::d2(minute);
}

} // namespace Tallik::Privacy
