/*
 * Keeps at most one request in the context's shared instance; a push replaces an unanswered one,
 * whose onYes is dropped.
 */
#include "Tallik/Widgets/TallikConfirmDialog.h"

#include "TKD/UiContext.h"

namespace Tallik::Widgets {

void TallikConfirmDialog::push(TKD::UiContext& ctx, Request request)
{
    ctx.single<TallikConfirmDialog>().m_pending = std::move(request);
}

const std::optional<TallikConfirmDialog::Request>& TallikConfirmDialog::pending(TKD::UiContext& ctx)
{
    return ctx.single<TallikConfirmDialog>().m_pending;
}

void TallikConfirmDialog::answer(TKD::UiContext& ctx, bool yes)
{
    auto& d = ctx.single<TallikConfirmDialog>();
    if (!d.m_pending) return;
    // The slot is emptied before the callback runs, so a request pushed from inside it survives.
    auto onYes = std::move(d.m_pending->onYes);
    d.m_pending.reset();
    if (yes && onYes) onYes();
}

} // namespace Tallik::Widgets
