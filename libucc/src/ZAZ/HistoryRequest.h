#pragma once
// ZAZ::HistoryRequest: one question about stored conversations (history page, recent chats,
// synchronisation, flush time, drop chat, search) sent as a UCP HistoryRequest. Follows the reply
// stream: messages and membership packets go to the deliveries, the final Ok or Error becomes
// the progress event. Thread: the client's network loop.
#include "ZAZ/BaseRequest.h"

#include <cstdint>

namespace UCP::PKT {
class BasePacket;
class HistoryRequest;
} // namespace UCP::PKT

namespace ZAZ {

class HistoryRequest : public BaseRequest {
public:
    enum Kind : uint8_t { Page = 1, RecentChats = 2, Sync = 3, FlushTime = 4, DropChat = 5, Search = 6 };

    HistoryRequest(ClientImpl* client, UCP::PKT::HistoryRequest* packet, uint32_t cookie, uint32_t chatType);

    void onSuccess(ProgressStatus* result) override;
    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onError(ProgressStatus* result) override;
    void onOtherPacket(UCP::PKT::BasePacket* packet) override;

    // A packet of the answer stream other than Ok and Error.
    void onStreamPacket(UCP::PKT::BasePacket* packet);

    uint32_t cookie() const noexcept { return m_cookie; }
    uint32_t kind() const;
    bool historyLoad() const noexcept { return m_historyLoad; }

private:
    void onRecentChats(UCP::PKT::KVPacket* packet);

    uint32_t m_cookie;
    uint32_t m_chatType;
    bool m_historyLoad;
};

} // namespace ZAZ
