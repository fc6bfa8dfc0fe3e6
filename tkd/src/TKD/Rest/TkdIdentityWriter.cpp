#include "TKD/Rest/TkdIdentityWriter.h"

#include "TKD/UiContext.h"

#include <QDateTime>

namespace TKD::Rest {

bool populateAppConfig(UiContext& ctx, TkdIdentityWriter& identity, const TkdRESTLoginInfo& info)
{
    if (identity.hasUserSession()) {
        ctx.log.panic("LoginWidget.populateAppConfig - user session already exists");
        return false;
    }
    identity.setSubscriptionId(info.subscriptionId);
    identity.setWsToken(info.wsToken);
    identity.setAccessToken(info.accessToken);
    identity.setRefreshToken(info.refreshToken);
    identity.setTokenType(info.tokenType);
    // The identity keeps the time the token expires at; the reply gives its lifetime (0: none given,
    // which stays 0 so the token manager refreshes at once).
    const uint32_t expiresAt =
        info.expiresIn == 0 ? 0 : static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch() + info.expiresIn);
    identity.setExpiresAt(expiresAt);
    identity.flush();
    return true;
}

} // namespace TKD::Rest
