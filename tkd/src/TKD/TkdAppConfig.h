#pragma once
// TKD::TkdAppConfig: the model of the window's native configuration object: made once by init
// (the window channel's, once it has the task queue), shared by the five sections, destroyed with
// the window. One per UI context (ctx.single). Thread: its UI thread.
#include "TKD/TkdIdentity.h"
#include "TKD/TkdLobbyConfig.h"
#include "TKD/TkdNotifications.h"
#include "TKD/TkdSWConfig.h"
#include "TKD/TkdUIConfig.h"
#include "tkd_api.h"

#include <cstdint>

namespace TKD {

// A sign-in result as it is stored in the identity section.
struct TkdSignInResult {
    QString subscriptionId;
    QString wsToken;
    QString accessToken;
    QString refreshToken;
    QString tokenType;
    uint64_t expiresAt = 0;
};

class TkdAppConfig {
public:
    explicit TkdAppConfig(UiContext& ctx);
    static TkdAppConfig& of(UiContext& ctx) { return ctx.single<TkdAppConfig>(); }

    // Creates the native object over the window task queue; nothing when it exists.
    void init();
    // Destroys the native object; every section goes back to the null handle.
    void destroy();
    bool isInited() const { return m_handle != nullptr; }

    // Writes a sign-in result into the identity section in the fixed order (subscription id,
    // WebSocket token, access token, refresh token, token type, expiry) and flushes it; nothing
    // while a user session exists.
    void populateAppConfig(const TkdSignInResult& result);

    static void __onLobbyChanged(UiContext& ctx);

    TkdIdentity identity;
    TkdUIConfig ui;
    TkdNotifications notifications;
    TkdLobbyConfig lobby;
    TkdSWConfig swConfig;

private:
    void share(tkd_cfg* handle);

    UiContext& m_ctx;
    tkd_cfg* m_handle = nullptr;
};

} // namespace TKD
