/*
 * Puts the agreement sentence and its link into one text widget, so both flow as a single line of
 * text. The click handler keeps a reference to the context, which must therefore outlive the
 * widget.
 */
#include "Tallik/Login/CenteredTermOfService.h"

#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Login/TermsOfServiceLink.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

namespace Tallik::Login {

QWidget* CenteredTermOfService::build(TKD::UiContext& ctx, QWidget* parent)
{
    const QColor grey = QColor::fromRgba(Widgets::KitColors::grey);
    const QFont font = Widgets::KitFont::regular(14);
    auto* text = new Widgets::RunsText(
        {{"By continuing, you agree to the ", font, grey, false, false}, {"Terms of Service", font, grey, true, true}},
        [&ctx] { TermsOfServiceLink::openLogged(ctx); }, false, parent);
    text->setObjectName("centeredTermOfService");
    return text;
}

} // namespace Tallik::Login
