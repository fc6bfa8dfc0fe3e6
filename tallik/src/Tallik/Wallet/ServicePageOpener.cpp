/*
 * Lets an address through to the system browser only after a strict check, and logs a shortened
 * form of it either way.
 */
#include "Tallik/Wallet/ServicePageOpener.h"

#include "TKD/UiContext.h"

#include <QUrl>

namespace Tallik::Wallet {

bool ServicePageOpener::acceptable(TKD::UiContext& ctx, const QString& url)
{
    // StrictMode makes a malformed address invalid instead of repairing it. QUrl lowercases the
    // scheme, so the comparisons below need no case handling.
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty()) return false;
    if (u.scheme() == "https") return true;
    return u.scheme() == "http" && ctx.setting(kAllowHttpSetting) == "1";
}

QString ServicePageOpener::shown(const QString& url)
{
    const QUrl u(url);
    return u.scheme() + "://" + u.host();
}

bool ServicePageOpener::open(TKD::UiContext& ctx, const QString& url, const QString& what)
{
    if (!acceptable(ctx, url)) {
        ctx.log.warning("ServicePageOpener: refused the " + what + " page " + shown(url));
        return false;
    }
    ctx.log.info("ServicePageOpener: opening the " + what + " page " + shown(url));
    ctx.tkd.openUrl(url);
    return true;
}

} // namespace Tallik::Wallet
