#pragma once
// UCP::PKT::SessionAttr (type 9): session attribute text (entry kTextKey).
#include "UCP/PKT/KVPacket.h"

namespace UCP::PKT {

class SessionAttr : public KVPacket {
public:
    static constexpr uint32_t kType = 9;
    static constexpr uint32_t kFixedSize = 32;
    static constexpr uint32_t kMinLength = 48;
    // The text's entry; 37 carries a call id elsewhere (Key::CallId), a text only here.
    static constexpr uint32_t kTextKey = 37;

    explicit SessionAttr(Utils::StrSlice text);
    // Received: the header of a packet whose length is at least kMinLength.
    SessionAttr(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);
};

} // namespace UCP::PKT
