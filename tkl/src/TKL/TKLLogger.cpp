#include "TKL/TKLLogger.h"

#include "TKD/UiContext.h"

namespace TKL {

void TKLLogger::debugLog(TKD::UiContext& ctx, const QString& text)
{
    ctx.log.debug(text);
}
void TKLLogger::infoLog(TKD::UiContext& ctx, const QString& text)
{
    ctx.log.info(text);
}
void TKLLogger::errorLog(TKD::UiContext& ctx, const QString& text)
{
    ctx.log.error(text);
}

} // namespace TKL
