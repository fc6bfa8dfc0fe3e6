#pragma once
// TKL::Ivr::IvrDirectionsExtension: the address and working hours that a directions option reads out.
#include "TKL/Ivr/IvrScheduleDay.h"

#include <cstdint>

namespace TKL::Ivr {

struct IvrDirectionsExtension {
    QString street1;
    bool workingHoursEnabled = false;
    std::vector<IvrScheduleDay> workingSchedule;
    QString timezone;
    QString mapUrl;
    int64_t mapZoom = 12;

    static IvrDirectionsExtension empty() { return {}; }
    IvrDirectionsExtension clone() const { return *this; }
    bool equals(const IvrDirectionsExtension& other) const;
    bool valid() const { return !street1.isEmpty() && !timezone.isEmpty(); }
    // The "working_hours" array as written.
    TallikRest::Json workingSheduleJson() const;
    // One line per day, "Mon: 9:00am - 6:00pm", joined by " \n" and ended by " "; a day without
    // intervals reads "Mon: Closed". Throws std::invalid_argument for a time that is not 24-hour.
    QString workingScheduleDescription() const;

    bool operator==(const IvrDirectionsExtension&) const = default;
};

} // namespace TKL::Ivr
