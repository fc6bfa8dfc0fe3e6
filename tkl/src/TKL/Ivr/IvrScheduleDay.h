#pragma once
// TKL::Ivr::IvrScheduleDay: one working day of a directions option: its English day name and its
// 24-hour intervals ("09:30"). A day without intervals is closed.
#include "TallikRest/Json.h"

#include <QString>

#include <vector>

namespace TKL::Ivr {

struct IvrSheduleDayInterval {
    QString startTime;
    QString endTime;
    bool operator==(const IvrSheduleDayInterval&) const = default;
};

struct IvrScheduleDay {
    QString dayOfWeek;
    std::vector<IvrSheduleDayInterval> intervals;

    // "day_of_week", "intervals" and each interval's "start_time" and "end_time" are required.
    static IvrScheduleDay fromJson(const TallikRest::Json& json);
    // {"day_of_week", "intervals": [first interval]}; "intervals": [] for a closed day.
    TallikRest::Json toJson() const;
    bool closed() const { return intervals.empty(); }
    bool operator==(const IvrScheduleDay&) const = default;
};

} // namespace TKL::Ivr
