/*
 * Installs the callbacks that join the web API to a context's token, settings and session. In
 * window 1 a refresh request goes out through ZazClient, and TkdMainRequests reports it back as
 * started, updated or revoked, which is handed to ServerRequest. The callbacks hold ctx by
 * reference, so it must outlive them.
 */
#include "TallikRest/RestWiring.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/TkdMainRequests.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/HttpClient.h"
#include "TallikRest/RestApi.h"
#include "TallikRest/ServerRequest.h"

namespace TallikRest {

void wireRest(TKD::UiContext& ctx)
{
    // Looks the token up at each call, so a token stored later is found without wiring again.
    ctx.single<AccessTokenSource>().read = [&ctx] {
        return TKD::TkdAppConfig::of(ctx).identity.accessToken.accessToken();
    };
    ctx.single<HttpClient>().setExtraCaFile(ctx.setting(HttpClient::kExtraCaSetting));
    if (ctx.windowId() != 1) return;

    RestApi::get(ctx).handler.refreshRequestHandler = [&ctx] {
        // Without a client the refresh request is dropped silently.
        if (TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx)) client->requestTokenRefresh();
    };
    TKD::TkdMainRequests& requests = TKD::TkdMainRequests::of(ctx);
    requests.onRefreshStarted = [&ctx] { (void)ServerRequest::onAccessTokenRefreshStarted(ctx); };
    requests.onTokenUpdated = [&ctx] { RestApi::get(ctx).handler.notifyAccessTokenRestored(ctx); };
    requests.onTokenRevoked = [&ctx] {
        ServerRequest::onAccessTokenRevoked(ctx);
        // Logout comes after ServerRequest has been told, and is skipped when there is no current
        // session.
        if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) session->logout();
    };
}

} // namespace TallikRest
