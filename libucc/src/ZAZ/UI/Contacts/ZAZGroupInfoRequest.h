#pragma once
// ZAZ::UI::ZAZGroupInfoRequest: asks the service for the info of one roster group of a persona
// (ObjectInfo kind 5, flags 1). The reply's record and owner, or the failure, reach the persona's
// users list on its UI thread. Thread: sent and answered on the network loop.
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Session/ZAZPersonaRequest.h"

#include <cstdint>

namespace UCP::PKT {
class KVPacket;
}

namespace ZAZ::UI {

class ZAZGroupInfoRequest : public ZAZPersonaRequest {
public:
    enum Key : uint32_t { KeyOwner = 83, KeyRecord = 93 };

    ZAZGroupInfoRequest(BasePersona* persona, uint64_t groupId);

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onErrorPacket(UCP::PKT::KVPacket* packet) override;

    // Reads a reply body: key 93 fills record, key 83 sets owner (hasOwner); others are logged and
    // skipped. Throws the cursor's Exception on a malformed entry.
    static void readReply(const UCP::PKT::KVPacket& packet, ContactInfo& record, uint64_t& owner, bool& hasOwner);

    // The request packet: ObjectInfo kind 5, flags 1, the group id at offset 8 of the fixed part.
    static UCP::PKT::BasePacket* makePacket(uint64_t groupId);

    uint64_t groupId() const noexcept { return m_groupId; }

private:
    void postFailure(uint32_t protocolChannel);

    uint64_t m_groupId;
    uint32_t m_channel;
};

} // namespace ZAZ::UI
