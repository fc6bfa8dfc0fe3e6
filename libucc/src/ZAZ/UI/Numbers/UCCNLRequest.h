#pragma once
// ZAZ::UI::UCCNLRequest: the lookup of one telephone number (ObjectInfo kind 3, flags 6, entry 71
// "+digits"); the result, a failure included, goes to the number-lookup cache of its client.
// Thread: built on the UI thread; answered on the session's network loop.
#include "Utils/StrSlice.h"
#include "ZAZ/UI/Session/ZAZClientRequest.h"

#include <cstdint>

namespace UCP::PKT {
class KVPacket;
class ObjectInfo;
} // namespace UCP::PKT

namespace ZAZ::UI {

class UCCNLRequest : public ZAZClientRequest {
public:
    struct Result {
        uint64_t key = 0;
        uint64_t userId = 0;
        int32_t callPrice = -1;
        int32_t messagePrice = -1;
    };

    UCCNLRequest(NetClient* netClient, uint32_t channel, Utils::StrSlice number);

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onError(ZAZ::ProgressStatus* result) override;
    void onErrorPacket(UCP::PKT::KVPacket* packet) override;

    // The lookup packet of the number: "+" and the number's text.
    static UCP::PKT::ObjectInfo* makePacket(Utils::StrSlice number);
    // Fills result from the entries of an OK reply; throws on a malformed entry.
    static void readReply(const UCP::PKT::KVPacket& packet, Result& result);

private:
    void postResult();

    Result m_result;
};

} // namespace ZAZ::UI
