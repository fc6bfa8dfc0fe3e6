/*
 * Compares directions options and turns their working days into JSON and into readable lines.
 */
#include "TKL/Ivr/IvrDirectionsExtension.h"

#include "TKL/Ivr/IvrUtils.h"

namespace TKL::Ivr {

using TallikRest::Json;

bool IvrDirectionsExtension::equals(const IvrDirectionsExtension& other) const
{
    // The schedules are compared through their JSON text, so two are equal when their days would
    // be written alike.
    return street1 == other.street1 && workingHoursEnabled == other.workingHoursEnabled && timezone == other.timezone &&
           mapZoom == other.mapZoom && mapUrl == other.mapUrl &&
           workingSheduleJson().dump() == other.workingSheduleJson().dump();
}

Json IvrDirectionsExtension::workingSheduleJson() const
{
    // Starts as an array so that an empty schedule writes [] and not null.
    Json list = Json::array();
    for (const IvrScheduleDay& d : workingSchedule) list.push_back(d.toJson());
    return list;
}

// Only a day's first interval is shown: "Monday" open from nine to six and a closed "Sunday" give
// "Mon: 9:00am - 6:00pm \nSun: Closed ".
QString IvrDirectionsExtension::workingScheduleDescription() const
{
    QString out;
    for (size_t i = 0; i < workingSchedule.size(); ++i) {
        const IvrScheduleDay& d = workingSchedule[i];
        out += d.dayOfWeek.left(3) + ": ";
        if (d.closed())
            out += "Closed";
        else
            out += IvrUtils::convertTo12HFormat(d.intervals.front().startTime) + " - " +
                   IvrUtils::convertTo12HFormat(d.intervals.front().endTime);
        out += i + 1 == workingSchedule.size() ? " " : " \n";
    }
    return out;
}

} // namespace TKL::Ivr
