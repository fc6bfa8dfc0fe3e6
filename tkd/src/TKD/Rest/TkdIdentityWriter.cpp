#include "TKD/Rest/TkdIdentityWriter.h"

#include "TKD/UiContext.h"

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
    identity.setExpiresAt(info.expiresAt);
    identity.flush();
    return true;
}

} // namespace TKD::Rest
