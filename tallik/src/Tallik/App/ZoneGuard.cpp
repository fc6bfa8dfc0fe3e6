#include "Tallik/App/ZoneGuard.h"

#include "TKD/UiContext.h"

#include <exception>

namespace Tallik::App {

bool ZoneGuard::run(TKD::UiContext& ctx, const std::function<void()>& fn)
{
    QString text;
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        // A what() that cannot be read is written as an empty text.
        try {
            text = QString::fromUtf8(e.what());
        } catch (...) {
            text.clear();
        }
    } catch (...) {}
    ctx.panic(QStringLiteral("[ZONE GUARD] Unhandled Ux exception: %1 StackTrace=").arg(text));
    return false;
}

} // namespace Tallik::App
