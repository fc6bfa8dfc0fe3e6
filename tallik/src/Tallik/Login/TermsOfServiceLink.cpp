#include "Tallik/Login/TermsOfServiceLink.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QUrl>

namespace Tallik::Login {

QString TermsOfServiceLink::url(TKD::UiContext& ctx)
{
    const QString site = ctx.setting(kSiteSetting).trimmed();
    // A bare host or a site address; only its host and port are taken, the page is always https.
    const QUrl given(site.contains(QLatin1String("://")) ? site : "https://" + site, QUrl::StrictMode);
    if (site.isEmpty() || !given.isValid() || given.host().isEmpty()) {
        ctx.log.warning(QString("No web host for the terms of service in %1").arg(kSiteSetting));
        return {};
    }
    QUrl page;
    page.setScheme("https");
    page.setHost(given.host());
    page.setPort(given.port());
    page.setPath("/terms-of-service");
    return page.toString();
}

void TermsOfServiceLink::open(TKD::UiContext& ctx)
{
    const QString address = url(ctx);
    if (!address.isEmpty()) ctx.main.openUrl(ctx.tkd.tmpStr1(address));
}

void TermsOfServiceLink::openLogged(TKD::UiContext& ctx)
{
    const QString address = url(ctx);
    if (!address.isEmpty()) ctx.tkd.openUrl(address);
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
