#pragma once
// ZAZ::UI::ZAZCallRecentRequest: a call-history page ("CallRecent"), a group page ("CallHistory")
// or a synchronisation (count 0). The reply becomes a RecentCallsTask of the reply's resolver; an
// error reply is only logged, and the load stays pending until the next setOnline.
// Thread: built on the UI thread; answered on the session's network loop.
#include "ZAZ/UI/Calls/ACallHistory.h"
#include "ZAZ/UI/Calls/CallPeerInfo.h"
#include "ZAZ/UI/Session/ZAZRequest.h"

#include <cstdint>

namespace UCP::PKT {
class CallMessage;
}

namespace ZAZ::UI {

class ZAZCallRecentRequest : public ZAZRequest {
public:
    enum Command : uint16_t { Page = 1, GroupPage = 2, PageReply = 3, GroupPageReply = 4, ClearAlert = 6 };
    enum : uint16_t { FlagSync = 0x1 };

    // Takes the packet.
    ZAZCallRecentRequest(NetClient* netClient, UCP::PKT::CallMessage* packet, ACallHistory::Load kind);
    ~ZAZCallRecentRequest() override;

    void onOtherPacket(UCP::PKT::BasePacket* packet) override;
    void onError(ZAZ::ProgressStatus* result) override;

    // The request on the channel: a page or synchronisation of the history, or of one group.
    static UCP::PKT::CallMessage* makePacket(uint32_t channel, ACallHistory::Load kind, const CallGroupKey& key,
                                             uint64_t ts, uint32_t count);
    // A call message of the command with the group key, ts and count in its fixed part.
    static UCP::PKT::CallMessage* makeMessage(uint32_t channel, uint16_t command, const CallGroupKey& key, uint64_t ts,
                                              uint16_t count);
};

} // namespace ZAZ::UI
