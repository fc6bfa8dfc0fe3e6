#include "TKL/TKLLogger.h"

#include "TKD/UiContext.h"
#include "TKL/TklEnvironment.h"

namespace TKL {

// The installed environment writes the line; a window without one writes it itself.
void TKLLogger::debugLog(TKD::UiContext& ctx, const QString& text)
{
    if (const auto& sink = ctx.single<TklEnvironment>().debug)
        sink(text);
    else
        ctx.log.debug(text);
}
void TKLLogger::infoLog(TKD::UiContext& ctx, const QString& text)
{
    if (const auto& sink = ctx.single<TklEnvironment>().info)
        sink(text);
    else
        ctx.log.info(text);
}
void TKLLogger::errorLog(TKD::UiContext& ctx, const QString& text)
{
    if (const auto& sink = ctx.single<TklEnvironment>().error)
        sink(text);
    else
        ctx.log.error(text);
}

} // namespace TKL
