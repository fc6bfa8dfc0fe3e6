/*
 * Owns the native configuration object and hands its pointer to the sections that read and write
 * through it. init and destroy both go through share, so the sections' handles change together
 * with m_handle. Sign-in results are stored through the identity section, and lobby changes come
 * back from the core through a static callback.
 */
#include "TKD/TkdAppConfig.h"

#include "TKD/TkdUserSession.h"

namespace TKD {

TkdAppConfig::TkdAppConfig(UiContext& ctx)
    : identity(ctx), ui(ctx), notifications(ctx), lobby(ctx), swConfig(ctx), m_ctx(ctx)
{}

void TkdAppConfig::init()
{
    if (m_handle) return;
    const tkd_cfg_Link link{m_ctx.callables.get<&TkdAppConfig::__onLobbyChanged>()};
    share(m_ctx.main.cfg_create(m_ctx.channel.queue(), &link));
}

void TkdAppConfig::destroy()
{
    if (!m_handle) return;
    m_ctx.main.cfg_destroy(m_handle);
    share(nullptr);
}

void TkdAppConfig::share(tkd_cfg* handle)
{
    m_handle = handle;
    identity.setHandle(handle);
    // The access token part sits inside identity but is handed the pointer separately.
    identity.accessToken.setHandle(handle);
    ui.setHandle(handle);
    notifications.setHandle(handle);
    lobby.setHandle(handle);
}

void TkdAppConfig::populateAppConfig(const TkdSignInResult& result)
{
    if (TkdUserSession::current(m_ctx)) {
        m_ctx.log.panic("LoginWidget.populateAppConfig - user session already exists");
        return;
    }
    identity.setSubscriptionId(result.subscriptionId);
    identity.setWSToken(result.wsToken);
    identity.accessToken.setAccessToken(result.accessToken);
    identity.accessToken.setRefreshToken(result.refreshToken);
    identity.accessToken.setTokenType(result.tokenType);
    identity.accessToken.setExpiresAt(result.expiresAt);
    // The flush comes last so that it covers all six values.
    identity.flush();
}

void TkdAppConfig::__onLobbyChanged(UiContext& ctx)
{
    // The callback carries only the context, so the model is looked up, and the event is dropped
    // when there is none.
    if (TkdAppConfig* cfg = ctx.findSingle<TkdAppConfig>()) cfg->lobby.notifyListeners();
}

} // namespace TKD
