#pragma once
// UCP::ConfInviteInfo: the entries of a CnfInvite packet.
#include "UCP/ChatID.h"

#include <cstdint>
#include <string>

namespace UCP {

namespace PKT {
class KVPacket;
} // namespace PKT

struct ConfInviteInfo {
    std::string textOne;   // 3
    std::string textTwo;   // 14
    std::string textThree; // 2
    std::string textFour;  // 15
    ChatID chat;           // 38, written only when not zero
    uint64_t value = 0;    // 44, written only when not 0

    uint32_t textLength() const noexcept;
    void write(PKT::KVPacket& packet) const;
    // Unknown ids are logged and skipped; 39 is passed silently.
    void read(const PKT::KVPacket& packet);
};

} // namespace UCP
