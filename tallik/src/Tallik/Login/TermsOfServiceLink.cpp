#include "Tallik/Login/TermsOfServiceLink.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"

namespace Tallik::Login {

QString TermsOfServiceLink::url(TKD::UiContext& ctx)
{
    return ctx.tkd.termsOfServiceURL();
}

void TermsOfServiceLink::open(TKD::UiContext& ctx)
{
    const QString address = url(ctx);
    if (!address.isEmpty()) ctx.main.openUrl(ctx.tkd.tmpStr1(address));
}

void TermsOfServiceLink::openLogged(TKD::UiContext& ctx)
{
    ctx.tkd.openTermOfServiceURL();
}

QWidget* TermsOfServiceLink::build(TKD::UiContext& ctx, QWidget* parent)
{
    const QColor grey = QColor::fromRgba(Widgets::KitColors::grey);
    auto* text = new Widgets::RunsText({{"Terms of Service", Widgets::KitFont::regular(14), grey, true, false}},
                                       nullptr, false, parent);
    text->setObjectName("termsOfServiceLink");
    Widgets::Link::attach(text, {[&ctx] { open(ctx); }, nullptr, false, nullptr, nullptr});
    return text;
}

} // namespace Tallik::Login
