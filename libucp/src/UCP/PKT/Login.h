#pragma once
// UCP::PKT::Login (type 5): login request: protocol version and login flags, then the login entries.
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class Login : public KVPacket {
public:
    static constexpr uint32_t kType = 5;
    static constexpr uint32_t kFixedSize = 8;
    static constexpr uint32_t kMinLength = 24;
    static constexpr uint32_t kProtocolVersion = 0x10013;

    explicit Login(uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    Login(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint32_t protocolVersion() const { return u32At(16); }
    void setProtocolVersion(uint32_t v) { setU32At(16, v); }
    uint32_t loginFlags() const { return u32At(20); }
    void setLoginFlags(uint32_t v) { setU32At(20, v); }
};

} // namespace UCP::PKT
