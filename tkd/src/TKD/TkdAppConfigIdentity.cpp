/*
 * Forwards a sign-in result, value by value, to the identity section of the context's
 * TkdAppConfig. It stores nothing itself and looks the configuration up on each call; callers set
 * the values first and call flush last.
 */
#include "TKD/TkdAppConfigIdentity.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"

namespace TKD {

TkdAppConfigIdentity& TkdAppConfigIdentity::of(UiContext& ctx)
{
    return ctx.single<TkdAppConfigIdentity>();
}

bool TkdAppConfigIdentity::hasUserSession() const
{
    // The setters below do not consult this answer, so a caller that must not overwrite a running
    // session's identity has to ask first.
    return TkdUserSession::current(m_ctx) != nullptr;
}

void TkdAppConfigIdentity::setSubscriptionId(uint64_t id)
{
    // The section keeps the id as text, so 42 is passed on as "42".
    TkdAppConfig::of(m_ctx).identity.setSubscriptionId(QString::number(id));
}

void TkdAppConfigIdentity::setWsToken(const QString& token)
{
    TkdAppConfig::of(m_ctx).identity.setWSToken(token);
}

void TkdAppConfigIdentity::setAccessToken(const QString& token)
{
    TkdAppConfig::of(m_ctx).identity.accessToken.setAccessToken(token);
}

void TkdAppConfigIdentity::setRefreshToken(const QString& token)
{
    TkdAppConfig::of(m_ctx).identity.accessToken.setRefreshToken(token);
}

void TkdAppConfigIdentity::setTokenType(const QString& type)
{
    TkdAppConfig::of(m_ctx).identity.accessToken.setTokenType(type);
}

void TkdAppConfigIdentity::setExpiresAt(uint32_t expiresAt)
{
    TkdAppConfig::of(m_ctx).identity.accessToken.setExpiresAt(expiresAt);
}

void TkdAppConfigIdentity::flush()
{
    TkdAppConfig::of(m_ctx).identity.flush();
}

} // namespace TKD
