#pragma once
// ZAZ::UI::PNMRequest: one request of the phone-number manager (PNMPacket, type 45). The reply, the
// whole list, or the failure goes to the manager of the request's client on its UI thread.
// Thread: built on the UI thread; answered on the session's network loop.
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"
#include "ZAZ/UI/Session/ZAZClientRequest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UCP::PKT {
class KVPacket;
class PNMPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

class PNMRequest : public ZAZClientRequest {
public:
    struct Reply {
        int32_t slots = 0;
        uint64_t version = 0;
        std::vector<APhoneNumberManager::NumberInfo> numbers;
    };

    // Takes the packet.
    PNMRequest(NetClient* netClient, uint32_t channel, uint32_t code, UCP::PKT::PNMPacket* packet);

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onError(ZAZ::ProgressStatus* result) override;

    uint32_t code() const noexcept { return m_code; }

    // The packets of the requests.
    static UCP::PKT::PNMPacket* makeLoad();
    static UCP::PKT::PNMPacket* makeForceUpdate();
    static UCP::PKT::PNMPacket* makeUpdate(uint64_t id, uint64_t ownerId, const std::string& name);
    static UCP::PKT::PNMPacket* makeRelease(uint64_t id);
    static UCP::PKT::PNMPacket* makeRestore(uint64_t id);
    static UCP::PKT::PNMPacket* makeAdd(const std::string& number, uint64_t ownerId);
    // Reads the entries of a reply; throws on a malformed entry.
    static void readReply(const UCP::PKT::KVPacket& packet, Reply& reply);
    static const char* nameOf(uint32_t code) noexcept;

private:
    uint32_t m_code;
};

} // namespace ZAZ::UI
