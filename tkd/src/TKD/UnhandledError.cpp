#include "TKD/UnhandledError.h"

#include "TKD/UiContext.h"

namespace TKD {

void UnhandledError::report(UiContext& ctx, std::exception_ptr error) noexcept
{
    if (!error) return;
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        try {
            text = QString::fromUtf8(e.what());
        } catch (...) {
            text.clear();
        }
    } catch (...) {}
    ctx.panic(QStringLiteral("[ZONE GUARD] Unhandled Ux exception: %1 StackTrace=").arg(text));
}

} // namespace TKD
