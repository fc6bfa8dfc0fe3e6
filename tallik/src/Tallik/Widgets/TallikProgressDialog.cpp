/*
 * Counts open shows in m_depth, which decides whether the dialog is up, and the total in m_shows,
 * which hide leaves alone.
 */
#include "Tallik/Widgets/TallikProgressDialog.h"

#include "TKD/UiContext.h"

namespace Tallik::Widgets {

void TallikProgressDialog::show(TKD::UiContext& ctx)
{
    auto& d = ctx.single<TallikProgressDialog>();
    ++d.m_depth;
    ++d.m_shows;
}

void TallikProgressDialog::hide(TKD::UiContext& ctx)
{
    auto& d = ctx.single<TallikProgressDialog>();
    // A surplus hide is ignored; a negative depth would swallow the next show.
    if (d.m_depth > 0) --d.m_depth;
}

bool TallikProgressDialog::isShown(TKD::UiContext& ctx) { return ctx.single<TallikProgressDialog>().m_depth > 0; }

int TallikProgressDialog::shows(TKD::UiContext& ctx) { return ctx.single<TallikProgressDialog>().m_shows; }

} // namespace Tallik::Widgets
