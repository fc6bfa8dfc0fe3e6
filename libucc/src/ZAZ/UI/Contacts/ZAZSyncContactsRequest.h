#pragma once
// ZAZ::UI::ZAZSyncContactsRequest: asks the service for the address-book changes since a version.
// Each reply becomes a ContactInfoTask on the resolver of its channel; an error reply arms the
// list's resync timer. Built on the UI thread; answered on the network loop.
#include "ZAZ/UI/Session/ZAZRequest.h"

#include <cstdint>

namespace UCP::PKT {
class KVPacket;
}

namespace ZAZ::UI {

class BasePersona;

class ZAZSyncContactsRequest : public ZAZRequest {
public:
    static constexpr uint16_t kCommand = 1;

    // Sent through the persona's network-side client.
    ZAZSyncContactsRequest(const BasePersona& persona, uint64_t version, bool mirror);
    // The command packet: the version in the id field, the protocol channel in the flags' top byte.
    static UCP::PKT::KVPacket* makePacket(uint64_t version, uint32_t protocolChannel);

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onErrorPacket(UCP::PKT::KVPacket* packet) override;

private:
    // Arms the resync timer of the owner's list on its UI side.
    void postRetry();

    uint64_t m_owner;
    uint32_t m_channel;
    bool m_mirror;
};

} // namespace ZAZ::UI
