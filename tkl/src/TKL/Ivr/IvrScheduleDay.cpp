/*
 * Reads a working day with all its intervals and writes it back with the first one at most. The
 * times pass through as text; their form is not checked here.
 */
#include "TKL/Ivr/IvrScheduleDay.h"

#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr {

using TallikRest::Json;

IvrScheduleDay IvrScheduleDay::fromJson(const Json& json)
{
    IvrScheduleDay d;
    d.dayOfWeek = IvrJson::requiredText(json, "day_of_week");
    const Json* list = IvrJson::array(json, "intervals");
    // A missing list is an error, whereas an empty one is valid and means a closed day.
    if (!list) throw TallikRest::JsonTypeError("\"intervals\" is missing");
    for (const Json& i : *list) {
        if (!i.is_object()) throw TallikRest::JsonTypeError("an interval is not an object");
        d.intervals.push_back({IvrJson::requiredText(i, "start_time"), IvrJson::requiredText(i, "end_time")});
    }
    return d;
}

Json IvrScheduleDay::toJson() const
{
    Json list = Json::array();
    // front() may not be called on an empty vector; a closed day skips this and keeps the empty
    // array.
    if (!intervals.empty())
        list.push_back(Json{{"start_time", intervals.front().startTime.toStdString()},
                            {"end_time", intervals.front().endTime.toStdString()}});
    return Json{{"day_of_week", dayOfWeek.toStdString()}, {"intervals", std::move(list)}};
}

} // namespace TKL::Ivr
