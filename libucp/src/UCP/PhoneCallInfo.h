#pragma once
// UCP::PhoneCallInfo: the phone-call record that PhoneCall requests write; PhoneCallMember the
// member record written beside it. Each field is written only when set.
#include <cstdint>
#include <string>

namespace UCP {

namespace PKT {
class KVPacket;
} // namespace PKT

struct PhoneCallInfo {
    uint32_t value = 0;    // 121
    std::string textOne;   // 40
    std::string textTwo;   // 120
    std::string textThree; // 134
    std::string textFour;  // 131

    void write(PKT::KVPacket& packet) const;
};

struct PhoneCallMember {
    uint64_t id = 0;    // 37
    std::string number; // 71

    void write(PKT::KVPacket& packet) const;
};

} // namespace UCP
