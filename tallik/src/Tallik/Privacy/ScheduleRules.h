#pragma once
// Tallik::Privacy::ScheduleRules: the rules of the on-hours schedule of an access-control
// configuration: its texts (days, times, the whole line), the status at a local time, the day
// row's toggle in week order, the defaults of a first switch-on, the coupling that keeps the start
// at least a minute before the end, and the typed and AM/PM time rules. Stateless.
#include "TKL/Utils/Schedule.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace Tallik::Privacy {

class ScheduleRules {
public:
    static constexpr int64_t kDay = 86400;
    static constexpr int64_t kLatestStart = 86280; // 23:58

    static const QStringList& week(); // "Sunday" .. "Saturday"
    // "No workdays selected", "Every day", or the days' first three letters joined by ", ".
    static QString daysText(const QStringList& days);
    // "17:30", or "05:30pm" on the 12-hour clock.
    static QString timeText(int64_t seconds, bool is24h);
    // The days, three blanks, then "start - end".
    static QString scheduleString(const TKL::Utils::Schedule& schedule, bool is24h);
    // On-day and strictly between start and end, counting whole minutes of the local time.
    static bool isActive(const TKL::Utils::Schedule& schedule, const QDateTime& localNow);
    // day added or removed, the result in week order with each day once.
    static QStringList toggleDay(const QStringList& days, const QString& day);
    // Switching on a schedule without times and days gives 09:00-17:00, Monday to Friday.
    static void setEnabled(TKL::Utils::Schedule& schedule, bool on);
    // The start (held to 23:58) or the end (never 00:00), then the other moved to keep a minute.
    static void setStart(TKL::Utils::Schedule& schedule, int64_t seconds);
    static void setEnd(TKL::Utils::Schedule& schedule, int64_t seconds);
    // A typed "HH:MM" as seconds: on the 12-hour clock read in the period shown before (wasPm);
    // hours above 23 give 23:59, minutes are held to 59, the result to one day.
    static int64_t typedTime(const QString& text, bool is24h, bool wasPm);
    // The shown "HH:MM" of the 12-hour clock in the period chosen.
    static int64_t periodTime(const QString& text, bool pm);
    static bool isPm(int64_t seconds) { return seconds / 3600 > 11; }
    // The field text: "HH:MM", the hour of the period on the 12-hour clock.
    static QString fieldText(int64_t seconds, bool is24h);
};

} // namespace Tallik::Privacy
