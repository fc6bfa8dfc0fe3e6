#pragma once
// Tallik::Privacy::ScheduleControl: the schedule panel of the privacy page: "Schedule" with the
// status badge ("ACTIVE NOW" or "OFF HOURS" at the local time when it is drawn), the note, and the
// schedule's line with a chevron; all one button.
#include "TKL/Utils/Schedule.h"

#include <QDateTime>

#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Privacy {

class ScheduleControl {
public:
    static QWidget* build(TKD::UiContext& ctx, const TKL::Utils::Schedule& schedule, std::function<void()> onTap,
                          const QDateTime& localNow = QDateTime::currentDateTime());
};

} // namespace Tallik::Privacy
