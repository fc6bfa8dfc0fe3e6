#pragma once
// Tallik::CallFlow::FlowWorkingHours: the rules of the working-hours page: the seven days shown for
// a directions record (defaults, or the stored schedule's first intervals), the schedule rebuilt
// from the days that are on, the time field's correction, and the 12-hour forms.
// Stateless.
#include "TKL/Ivr/IvrDirectionsExtension.h"
#include "TKL/Ivr/WorkingDay.h"

#include <QString>

#include <vector>

namespace Tallik::CallFlow {

class FlowWorkingHours {
public:
    // Sunday to Saturday.
    static std::vector<TKL::Ivr::WorkingDay> daysOf(const TKL::Ivr::IvrDirectionsExtension& directions);
    // The schedule becomes one interval per day that is on, Sunday to Saturday.
    static void apply(TKL::Ivr::IvrDirectionsExtension& directions, const std::vector<TKL::Ivr::WorkingDay>& days);
    // "HH:MM" with the hours held to 23 (12 with the 12-hour clock) and the minutes to 59.
    static QString fixTime(const QString& text, bool is24h);
    // The field's text of a stored time: "HH:MM", on the 12-hour clock (0 as 12) without is24h.
    static QString displayTime(const QString& stored, bool is24h);
    static bool isAm(const QString& stored);
};

} // namespace Tallik::CallFlow
