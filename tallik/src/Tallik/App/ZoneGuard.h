#pragma once
// Tallik::App::ZoneGuard: runs UI work so that nothing it throws ends the window: the error is
// written at panic level as "[ZONE GUARD] Unhandled Ux exception: <text> StackTrace=<trace>" and
// the window goes on. C++ exceptions carry no trace, so it stays empty.
#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class ZoneGuard {
public:
    // True when fn returned, false when it threw (and the panic line was written).
    static bool run(TKD::UiContext& ctx, const std::function<void()>& fn);
};

} // namespace Tallik::App
