/*
 * Logs a failure and keeps its title and error in the context's shared instance, where last reads
 * them; a later error replaces the earlier one.
 */
#include "Tallik/Widgets/TallikWarningDialog.h"

#include "TKD/UiContext.h"

namespace Tallik::Widgets {

void TallikWarningDialog::showError(TKD::UiContext& ctx, const QString& title, const TKL::TallikError& error)
{
    ctx.log.error(title + ": " + error.toString());
    ctx.single<TallikWarningDialog>().m_last = std::make_pair(title, error);
}

const std::optional<std::pair<QString, TKL::TallikError>>& TallikWarningDialog::last(TKD::UiContext& ctx)
{
    return ctx.single<TallikWarningDialog>().m_last;
}

} // namespace Tallik::Widgets
