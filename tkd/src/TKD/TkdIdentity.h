#pragma once
// TKD::TkdIdentity and TKD::TkdAccessToken: the identity section of the configuration (ids,
// selections) and its token part. Written to the file only by flush(). Thread: its UI thread.
#include "TKD/TkdConfigSection.h"

#include <cstdint>

namespace TKD {

class TkdAccessToken : public TkdConfigSection {
public:
    using TkdConfigSection::TkdConfigSection;

    QString accessToken() const;
    void setAccessToken(const QString& value);
    QString refreshToken() const;
    void setRefreshToken(const QString& value);
    QString tokenType() const;
    void setTokenType(const QString& value);
    uint64_t expiresAt() const;
    void setExpiresAt(uint64_t value);
};

class TkdIdentity : public TkdConfigSection {
public:
    explicit TkdIdentity(UiContext& ctx) : TkdConfigSection(ctx), accessToken(ctx) {}

    QString subscriptionId() const;
    void setSubscriptionId(const QString& value);
    QString wsToken() const;
    void setWSToken(const QString& value);
    QString deviceId() const;
    QString selectedPersona() const;
    void setSelectedPersona(const QString& value);
    QString selectedNumber() const;
    void setSelectedNumber(const QString& value);

    // Reads the section again after the native side changed it (a token refresh).
    void refresh();
    // Clears ids, tokens and selections.
    void nullify();
    void flush();

    TkdAccessToken accessToken;
};

} // namespace TKD
