/*
 * Reads and writes identity and token values through native configuration functions, with no copy
 * held in the classes here. Texts go through readText and writeText, which are handed the native
 * function to use, while the expiry time is a number and goes straight to the native side with the
 * section's handle. Setters, refresh() and nullify() do not save by themselves, so a caller ends a
 * batch of changes with flush().
 */
#include "TKD/TkdIdentity.h"

namespace TKD {

QString TkdAccessToken::accessToken() const
{
    return readText(m_ctx.main.cfg_identity_getAccessToken);
}
void TkdAccessToken::setAccessToken(const QString& value)
{
    writeText(m_ctx.main.cfg_identity_setAccessToken, value);
}
QString TkdAccessToken::refreshToken() const
{
    return readText(m_ctx.main.cfg_identity_getRefreshToken);
}
void TkdAccessToken::setRefreshToken(const QString& value)
{
    writeText(m_ctx.main.cfg_identity_setRefreshToken, value);
}
QString TkdAccessToken::tokenType() const
{
    return readText(m_ctx.main.cfg_identity_getTokenType);
}
void TkdAccessToken::setTokenType(const QString& value)
{
    writeText(m_ctx.main.cfg_identity_setTokenType, value);
}
uint64_t TkdAccessToken::expiresAt() const
{
    return m_ctx.main.cfg_identity_getExpiresAt(m_handle);
}
void TkdAccessToken::setExpiresAt(uint64_t value)
{
    m_ctx.main.cfg_identity_setExpiresAt(m_handle, value);
}

QString TkdIdentity::subscriptionId() const
{
    return readText(m_ctx.main.cfg_identity_getSubscriptionId);
}
void TkdIdentity::setSubscriptionId(const QString& value)
{
    writeText(m_ctx.main.cfg_identity_setSubscriptionId, value);
}
QString TkdIdentity::wsToken() const
{
    return readText(m_ctx.main.cfg_identity_getWSToken);
}
void TkdIdentity::setWSToken(const QString& value)
{
    writeText(m_ctx.main.cfg_identity_setWSToken, value);
}
// Has no setter beside it: callers of this class can read the device id but not replace it.
QString TkdIdentity::deviceId() const
{
    return readText(m_ctx.main.cfg_identity_getDeviceId);
}
QString TkdIdentity::selectedPersona() const
{
    return readText(m_ctx.main.cfg_identity_getSelectedPersona);
}
void TkdIdentity::setSelectedPersona(const QString& value)
{
    writeText(m_ctx.main.cfg_identity_setSelectedPersona, value);
}
QString TkdIdentity::selectedNumber() const
{
    return readText(m_ctx.main.cfg_identity_getSelectedNumber);
}
void TkdIdentity::setSelectedNumber(const QString& value)
{
    writeText(m_ctx.main.cfg_identity_setSelectedNumber, value);
}

// TkdMainRequests calls this on a token update before it runs its hooks, so the hooks read the new
// token.
void TkdIdentity::refresh()
{
    m_ctx.main.cfg_identity_refresh(m_handle);
}
void TkdIdentity::nullify()
{
    m_ctx.main.cfg_identity_reset(m_handle);
}
// Also needed after token setters, as TkdAccessToken declares no flush of its own.
void TkdIdentity::flush()
{
    m_ctx.main.cfg_identity_flush(m_handle);
}

} // namespace TKD
