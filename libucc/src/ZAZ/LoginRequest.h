#pragma once
// ZAZ::LoginRequest: the login of a session once the connection carries packets. Its responses
// bring the own contact, the storage configuration, the roster type, the connection time-out and
// the server time, and move the client to state 4 and then 5; a refusal closes the connection.
// Thread: built and completed on the client's network loop.
#include "ZAZ/BaseRequest.h"

#include <cstdint>
#include <string>

namespace ZAZ {

class LoginRequest : public BaseRequest {
public:
    // What the login packet carries, taken from the transport's copy of the connect info.
    // NOTE: token and accessToken are secrets: never log them.
    struct Record {
        uint8_t connectFlag = 0;
        uint32_t options = 0;
        std::string login;
        std::string token;
        std::string accessToken;
        std::string device[4];
        std::string version;
    };

    LoginRequest(ClientImpl* client, const Record& record);
    ~LoginRequest() override;

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onErrorPacket(UCP::PKT::KVPacket* packet) override;

    // The login packet (a key/value packet), for the user-data keys added before sending.
    UCP::PKT::KVPacket* loginPacket() const noexcept { return static_cast<UCP::PKT::KVPacket*>(m_packet); }
};

} // namespace ZAZ
