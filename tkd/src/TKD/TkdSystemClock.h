#pragma once
// TKD::TkdSystemClock: the system's clock and calendar preferences as the executable answers them
// (tkd_is24HourFormat, tkd_isWeekStartFromMonday, tkd_getDateFormat), made DateTimeUtils'
// preferences while any UI instance runs. The preferences are process-wide and the instances per
// window: the provider reads through a live instance's bindings and is removed with the last
// one, so it never reaches a window that has gone. DateTimeUtils reads it at first use and keeps
// the values. Thread: the GUI thread only.
#include "TallikUtils/DateTimeUtils.h"

namespace TKD {

class UiContext;

class TkdSystemClock {
public:
    // The three answers through ctx's bindings; an empty date pattern keeps the default one.
    static TallikUtils::SystemClockSettings read(UiContext& ctx);
    // A started instance: the first installs the provider unless another one is in place.
    static void attach(UiContext& ctx);
    // An instance ends: after the last, the provider that attach installed is removed.
    static void detach(UiContext& ctx);
};

} // namespace TKD
