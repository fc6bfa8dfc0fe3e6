/*
 * Looks up the window's text hook at each call, so a newly installed hook applies from the next
 * text on.
 */
#include "TKL/TklUtils.h"

#include "TKD/UiContext.h"

namespace TKL {

QString TklUtils::text(TKD::UiContext& ctx, const QString& text, const Args& args)
{
    const auto& loc = ctx.single<TklUtils>().loc;
    return loc ? loc(text, args) : text;
}

} // namespace TKL
