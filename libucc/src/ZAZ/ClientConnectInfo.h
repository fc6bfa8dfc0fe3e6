#pragma once
// ZAZ::ClientConnectInfo: what the caller of ZAZ::Client::connect gives the session: the chat
// server URL and the login data. A plain record; the transport keeps its own copy.
// NOTE: token, accessToken and refreshToken are secrets: never log them.
#include <cstdint>
#include <string>

namespace ZAZ {

class ClientConnectInfo {
public:
    ClientConnectInfo() = default;
    ClientConnectInfo(const ClientConnectInfo& other) { copy(other); }
    ClientConnectInfo& operator=(const ClientConnectInfo& other) { return copy(other); }
    ~ClientConnectInfo() = default;

    // Copies every field of other in field order; copying onto itself copies nothing.
    ClientConnectInfo& copy(const ClientConnectInfo& other);

    std::string url;
    uint8_t connectFlag = 0;
    std::string login;
    std::string token;
    std::string accessToken;
    std::string refreshToken;
    std::string apiBase;
    std::string clientId;
    std::string clientSecret;
    uint64_t expiresAt = 0;
    std::string deviceText1;
    std::string deviceId;
    std::string deviceText3;
    std::string deviceText4;
    std::string deviceName;
    uint32_t options = 0;
};

} // namespace ZAZ
