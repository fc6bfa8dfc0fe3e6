/*
 * Handles requests from other windows by their code. Token codes write log lines, refresh the
 * identity or run hooks, and give no reply text; other codes get the reply of the `other` hook.
 * Empty hooks are skipped, and install() has to run before the channel can deliver requests here.
 */
#include "TKD/TkdMainRequests.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"

namespace TKD {

TkdMainRequests& TkdMainRequests::of(UiContext& ctx)
{
    return ctx.single<TkdMainRequests>();
}

void TkdMainRequests::install()
{
    m_ctx.channel.setRequestHandler([this](int32_t code, const QString& text) { return onIPCCall(code, text); });
}

std::optional<QString> TkdMainRequests::onIPCCall(int32_t code, const QString& text)
{
    switch (code) {
    case kTokenRefreshStarted:
        m_ctx.log.info("On access token refresh started");
        if (onTokenAvailability) onTokenAvailability(false);
        if (onRefreshStarted) onRefreshStarted();
        return std::nullopt;
    case kTokenRevoked:
        if (onTokenRevoked)
            onTokenRevoked();
        else if (TkdUserSession* session = TkdUserSession::current(m_ctx))
            session->logout();
        return std::nullopt;
    case kTokenUpdated:
        m_ctx.log.info("On access token updated");
        // Comes before both hooks, so a request they release already reads the new token.
        TkdAppConfig::of(m_ctx).identity.refresh();
        if (onTokenAvailability) onTokenAvailability(true);
        if (onTokenUpdated) onTokenUpdated();
        return std::nullopt;
    // Without a handler the code is answered with no text, just like the token codes.
    default: return other ? other(code, text) : std::nullopt;
    }
}

} // namespace TKD
