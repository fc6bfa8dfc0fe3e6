#pragma once
// ZAZ::UI::PNMRequest: the base of the phone-number manager's requests (PNMPacket, type 45; one
// class per request code in PNMRequests.h). The reply, the whole list, or the failure goes to the
// manager of the request's client on its UI thread.
// Thread: built on the UI thread; answered on the session's network loop.
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"
#include "ZAZ/UI/Session/ZAZClientRequest.h"

#include <cstdint>
#include <vector>

namespace UCP::PKT {
class KVPacket;
class PNMPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

class PNMRequest : public ZAZClientRequest {
public:
    struct Reply {
        APhoneNumberManager::SubscriptionInfo subscription;
        uint64_t version = 0;
        std::vector<APhoneNumberManager::NumberInfo> numbers;
    };

    enum Key : uint32_t {
        KeyName = 3,
        KeyVersion = 13,
        KeyId = 26,
        KeyValue29 = 29,
        KeyState = 49,
        KeyOwner = 65,
        KeyNumber = 71,
        KeyCountry = 97,
        KeyInternational = 98,
        KeyLocal = 99,
        KeyType = 102,
        KeySlots = 158,
    };

    // The request of code (of APhoneNumberManager::Request) with its packet (taken); null for an
    // unknown code, the packet then released.
    static PNMRequest* create(NetClient* netClient, uint32_t channel, uint32_t code, UCP::PKT::PNMPacket* packet);

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onError(ZAZ::ProgressStatus* result) override;

    uint32_t code() const noexcept { return m_code; }

    // Reads the entries of a reply; throws on a malformed entry.
    static void readReply(const UCP::PKT::KVPacket& packet, Reply& reply);
    static const char* nameOf(uint32_t code) noexcept;

protected:
    // Takes the packet.
    PNMRequest(const char* name, NetClient* netClient, uint32_t channel, uint32_t code, UCP::PKT::PNMPacket* packet);
    // A packet of command with the number id entry.
    static UCP::PKT::PNMPacket* withId(uint16_t command, uint64_t id);

private:
    uint32_t m_code;
};

} // namespace ZAZ::UI
