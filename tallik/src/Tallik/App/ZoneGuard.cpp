/*
 * Catches whatever a callable throws, including types not derived from std::exception, and turns
 * it into a false result.
 */
#include "Tallik/App/ZoneGuard.h"

#include "TKD/UnhandledError.h"

#include <exception>

namespace Tallik::App {

bool ZoneGuard::run(TKD::UiContext& ctx, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        TKD::UnhandledError::report(ctx, std::current_exception());
    }
    return false;
}

} // namespace Tallik::App
