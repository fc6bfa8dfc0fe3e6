#pragma once
// ZAZ::UI::TokenReply: the refresh-token exchange with the web API's "/token": the form body of the
// request and the reading of its reply. Plain functions; nothing here logs a token.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

struct TokenReply {
    enum Outcome : uint32_t { Tokens = 1, Revoked = 2, Retry = 3 };

    Outcome outcome = Retry;
    std::string accessToken;
    std::string refreshToken;
    uint32_t expiresIn = 0;
    // Why a reply is retried, safe to log (never a token or the body).
    std::string reason;

    // Judges a reply by its status and body. Never throws.
    static TokenReply read(uint32_t status, Utils::StrSlice body);
    // client_id, client_secret, grant_type, refresh_token, then device_id and device_name when set.
    static std::string formBody(const std::string& clientId, const std::string& clientSecret,
                                const std::string& refreshToken, const std::string& deviceId,
                                const std::string& deviceName);
};

} // namespace ZAZ::UI
