#include "Tallik/Chat/Messages/MsgUrl.h"

#include "Tallik/Utils/UrlCheck.h"
#include "Tallik/Chat/Messages/MessageActions.h"

#include "TKD/UiContext.h"

#include <QUrl>

namespace Tallik::Chat::Messages {

QString MsgUrl::checked(const QString& url)
{
    const std::optional<QString> ok = Utils::UrlCheck::checked(url);
    if (!ok) return {};
    const QString t = url.trimmed();
    // The check added "https://" when the address had no scheme (a dotted one is a host).
    const QString scheme = QUrl(t).scheme();
    return scheme.isEmpty() || scheme.contains('.') ? QStringLiteral("https://") + t : t;
}

void MsgUrl::open(TKD::UiContext& ctx, const QString& url)
{
    if (auto& opener = ctx.single<MessageActions>().openUrl) return opener(url);
    Utils::UrlCheck::open(ctx, url);
}

} // namespace Tallik::Chat::Messages
