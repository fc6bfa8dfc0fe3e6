#pragma once
// UCP::PKT::CnfInvite (type 20): conference invitation; entries are a ConfInviteInfo. Flag 0x4: state mark.
#include "UCP/PKT/AMessage.h"

namespace UCP::PKT {

class CnfInvite : public AMessage {
public:
    static constexpr uint32_t kType = 20;
    static constexpr uint32_t kMinLength = 96;
    static constexpr uint32_t kStateMark = 0x4;

    CnfInvite(const ChatID& chat, uint32_t chatIndex, uint32_t extraCapacity);
    // Received: the header of a packet whose length is at least kMinLength.
    CnfInvite(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint16_t mark() const { return u16At(36); }
    void setMark(uint16_t v) { setU16At(36, v); }
    uint64_t inviterId() const { return u64At(48); }
    void setInviterId(uint64_t v) { setU64At(48, v); }
    uint64_t confValueOne() const { return u64At(56); }
    void setConfValueOne(uint64_t v) { setU64At(56, v); }
    uint64_t confValueTwo() const { return u64At(64); }
    void setConfValueTwo(uint64_t v) { setU64At(64, v); }
};

} // namespace UCP::PKT
