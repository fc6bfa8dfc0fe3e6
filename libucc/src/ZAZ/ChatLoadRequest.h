#pragma once
// ZAZ::ChatLoadRequest: opens one chat: a PChatLaunch for a private chat, whose launch answer
// creates or updates the private chat object, or a RoomLaunch for a group chat (its state arrives
// as RoomLaunch events). Thread: the client's network loop.
#include "ZAZ/BaseRequest.h"

#include <cstdint>

namespace ZAZ {

class ChatLoadRequest : public BaseRequest {
public:
    ChatLoadRequest(ClientImpl* client, UCP::PKT::KVPacket* packet, uint32_t cookie);

    void onSuccess(ProgressStatus* result) override;
    void onError(ProgressStatus* result) override;
    void onOtherPacket(UCP::PKT::BasePacket* packet) override;

    uint32_t cookie() const noexcept { return m_cookie; }

private:
    void onProgress(ProgressStatus* result);

    uint32_t m_cookie;
};

} // namespace ZAZ
