#pragma once
// TKD::TkdAppConfigIdentity: the configuration's identity section as the sign-in requests'
// identity writer: a sign-in result lands in the window's TkdAppConfig. One per UI context.
// Thread: its UI thread.
#include "TKD/Rest/TkdIdentityWriter.h"

namespace TKD {

class TkdAppConfigIdentity final : public Rest::TkdIdentityWriter {
public:
    explicit TkdAppConfigIdentity(UiContext& ctx) : m_ctx(ctx) {}
    static TkdAppConfigIdentity& of(UiContext& ctx);

    bool hasUserSession() const override;
    void setSubscriptionId(uint64_t id) override;
    void setWsToken(const QString& token) override;
    void setAccessToken(const QString& token) override;
    void setRefreshToken(const QString& token) override;
    void setTokenType(const QString& type) override;
    void setExpiresAt(uint32_t expiresAt) override;
    void flush() override;

private:
    UiContext& m_ctx;
};

} // namespace TKD
