#pragma once
// TKD::Rest::TkdIdentityWriter: where a sign-in result is stored: the identity section of the
// configuration. populateAppConfig writes a result field by field and then flushes it.
#include "TKD/Rest/TkdRESTLoginInfo.h"

namespace TKD {
class UiContext;
}

namespace TKD::Rest {

class TkdIdentityWriter {
public:
    virtual ~TkdIdentityWriter() = default;

    // A user session runs already: a sign-in then writes nothing.
    virtual bool hasUserSession() const = 0;
    virtual void setSubscriptionId(uint64_t id) = 0;
    virtual void setWsToken(const QString& token) = 0;
    virtual void setAccessToken(const QString& token) = 0;
    virtual void setRefreshToken(const QString& token) = 0;
    virtual void setTokenType(const QString& type) = 0;
    virtual void setExpiresAt(uint32_t expiresAt) = 0;
    virtual void flush() = 0;
};

// Writes info in the identity's field order (subscription id, WebSocket token, access token,
// refresh token, token type, expiry) and flushes; false, with a panic line, when a user session
// exists.
bool populateAppConfig(UiContext& ctx, TkdIdentityWriter& identity, const TkdRESTLoginInfo& info);

} // namespace TKD::Rest
