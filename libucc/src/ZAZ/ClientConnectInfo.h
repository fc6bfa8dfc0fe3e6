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
    uint8_t loginFlag = 0;
    std::string login;
    std::string token;
    std::string accessToken;
    std::string refreshToken;
    std::string apiText1;
    std::string apiText2;
    std::string apiText3;
    uint64_t tokenExpiry = 0;
    std::string device1;
    std::string device2;
    std::string device3;
    std::string device4;
    std::string device5;
    uint32_t loginValue = 0;
};

} // namespace ZAZ
