/*
 * Converts between the stored schedule and the seven editable days, and corrects and formats their
 * times. daysOf and apply are the two directions: the first lays the schedule over a table of
 * defaults, the second writes back the days that are on. The time helpers work on single strings
 * and don't touch the schedule.
 */
#include "Tallik/CallFlow/FlowWorkingHours.h"

#include <stdexcept>

namespace Tallik::CallFlow {

using TKL::Ivr::IvrDirectionsExtension;
using TKL::Ivr::IvrScheduleDay;
using TKL::Ivr::WorkingDay;

namespace {

struct Default {
    const char* day;
    const char* from;
    const char* to;
    bool on;
};
const Default kDefaults[7] = {
    {"Sunday", "10:00", "19:00", false},   {"Monday", "09:00", "18:00", true},   {"Tuesday", "09:00", "18:00", true},
    {"Wednesday", "09:00", "18:00", true}, {"Thursday", "09:00", "18:00", true}, {"Friday", "10:00", "16:00", true},
    {"Saturday", "09:00", "18:00", false},
};

QString two(int n)
{
    return QString::number(n).rightJustified(2, '0');
}

} // namespace

std::vector<WorkingDay> FlowWorkingHours::daysOf(const IvrDirectionsExtension& d)
{
    const bool stored = !d.workingSchedule.empty();
    std::vector<WorkingDay> days;
    // An empty schedule counts as none stored and gives the default week. Otherwise every day
    // starts off and keeps its default times: with only Tuesday 08:00 to 12:00 stored, Monday
    // shows 09:00 to 18:00, switched off.
    for (const Default& def : kDefaults) days.push_back({def.day, stored ? false : def.on, def.from, def.to});
    for (const IvrScheduleDay& s : d.workingSchedule)
        for (WorkingDay& day : days)
            if (s.dayOfWeek == day.day) {
                day.enabled = true;
                // A stored day without intervals is on with the default times.
                if (!s.intervals.empty()) {
                    day.from = s.intervals.front().startTime;
                    day.to = s.intervals.front().endTime;
                }
            }
    return days;
}

void FlowWorkingHours::apply(IvrDirectionsExtension& d, const std::vector<WorkingDay>& days)
{
    d.workingSchedule.clear();
    for (const WorkingDay& day : days)
        if (day.enabled) d.workingSchedule.push_back({day.day, {{day.from, day.to}}});
}

QString FlowWorkingHours::fixTime(const QString& text, bool is24h)
{
    QString t = text;
    t.remove(':');
    QString hours = t.left(2), minutes = t.mid(2, 2);
    // The halves are limited separately: "25:75" becomes "23:59", and "13:20" becomes "12:20" on
    // the 12-hour clock.
    if (hours.toInt() > (is24h ? 23 : 12)) hours = is24h ? "23" : "12";
    if (minutes.toInt() > 59) minutes = "59";
    return hours + ':' + minutes;
}

bool FlowWorkingHours::isAm(const QString& stored)
{
    try {
        return WorkingDay::seconds(stored) < 12 * 3600;
    } catch (const std::invalid_argument&) {
        // A time that can't be read counts as morning, so callers needn't catch anything.
        return true;
    }
}

QString FlowWorkingHours::displayTime(const QString& stored, bool is24h)
{
    int64_t s = 0;
    try {
        s = WorkingDay::seconds(stored);
    } catch (const std::invalid_argument&) {
        return stored;
    }
    const int hour = int(s / 3600), minute = int(s % 3600 / 60);
    if (is24h) return two(hour) + ':' + two(minute);
    // Hours 0 and 12 both show as 12: "00:05" gives "12:05" and "13:30" gives "01:30". The text
    // doesn't tell the halves of the day apart; isAm does.
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return two(h12) + ':' + two(minute);
}

} // namespace Tallik::CallFlow
