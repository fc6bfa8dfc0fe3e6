#include "Tallik/Chat/Messages/MsgUrl.h"

#include "Tallik/Chat/Messages/MessageActions.h"

#include "TKD/UiContext.h"

#include <QRegularExpression>
#include <QUrl>

namespace Tallik::Chat::Messages {

QString MsgUrl::checked(const QString& url)
{
    const QString t = url.trimmed();
    if (t.isEmpty()) return {};
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QString full = scheme.match(t).hasMatch() ? t : QStringLiteral("https://") + t;
    const QUrl u(full, QUrl::StrictMode);
    const QString s = u.scheme().toLower();
    if (!u.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) || u.host().isEmpty()) return {};
    return full;
}

void MsgUrl::open(TKD::UiContext& ctx, const QString& url)
{
    if (auto& opener = ctx.single<MessageActions>().openUrl) return opener(url);
    if (url.trimmed().isEmpty()) return;
    const QString ok = checked(url);
    if (ok.isEmpty()) {
        const QUrl u(url);
        ctx.log.debug(QStringLiteral("Refused to open url [") + u.scheme() + QStringLiteral("://") + u.host() +
                      QStringLiteral("]"));
        return;
    }
    ctx.tkd.openUrl(ok);
}

} // namespace Tallik::Chat::Messages
