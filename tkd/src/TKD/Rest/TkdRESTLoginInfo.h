#pragma once
// TKD::Rest::TkdRESTLoginInfo: a sign-in result: subscription id, tokens and their lifetime.
#include "tkd_api.h"

#include <QString>

#include <cstdint>

namespace TKD::Rest {

struct TkdRESTLoginInfo {
    uint64_t subscriptionId = 0;
    QString wsToken;
    QString accessToken;
    QString refreshToken;
    QString tokenType;
    uint32_t expiresIn = 0; // the token's lifetime in seconds, as the reply gives it

    static TkdRESTLoginInfo fromNative(const tkd_rest_LoginInfo& record);
    // A subscription and all three tokens; the token type is not looked at.
    bool isValid() const
    {
        return subscriptionId != 0 && !wsToken.isEmpty() && !accessToken.isEmpty() && !refreshToken.isEmpty();
    }
    bool operator==(const TkdRESTLoginInfo&) const = default;
};

} // namespace TKD::Rest
