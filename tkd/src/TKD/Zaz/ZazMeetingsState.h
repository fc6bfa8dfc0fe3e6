#pragma once
// TKD::Zaz::ZazMeetingsState: one context's meetings managers (by index) and the listener set
// they share. Held in the context (ctx.single). Thread: its UI thread only.
#include "TKD/FFIInstances.h"
#include "TKD/Zaz/ZazMeetinsListener.h"

#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazMeetingsManager;

struct ZazMeetingsState {
    explicit ZazMeetingsState(UiContext&) {}
    FFIInstances<ZazMeetingsManager> instances;
    std::vector<std::shared_ptr<ZazMeetinsListener>> listeners;
};

} // namespace TKD::Zaz
