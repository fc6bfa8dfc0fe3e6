/*
 * Opens a chat and tells the listener how it went. The caller gets a cookie at once, while the
 * packet is built and sent on the network loop; later reports carry the same cookie. A private
 * chat's launch answer is first entered in the chat manager and applied to the chat object, then
 * reported.
 */
#include "ZAZ/ChatLoadRequest.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "UCP/PKT/PChatLaunch.h"
#include "UCP/PKT/RoomLaunch.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/PrivateChatImpl.h"

namespace ZAZ {

uint32_t ClientImpl::loadChat(uint8_t channel, const UCP::ChatID& chatId, uint64_t historyPosition)
{
    const uint32_t cookie = nextCookie();
    // The counted reference keeps the client alive until the posted function has run.
    RefObj::Ptr<ClientImpl> core(this);
    m_loop.post([core, cookie, channel, chatId, historyPosition] {
        UCP::PKT::KVPacket* packet;
        if (chatId.kind() == 0) {
            const uint64_t channelUser = core->uidForChannel(channel);
            // The peer is the half that is not the channel's user: for {5, 9}, user 5 gets peer 9
            // and user 9 gets peer 5. In a self chat both halves match, and the peer is the user
            // itself.
            const uint64_t peer = chatId.first == channelUser ? chatId.second : chatId.first;
            auto* launch = new UCP::PKT::PChatLaunch(peer, 0xFFFFFFFF);
            launch->setHistoryPosition(historyPosition);
            packet = launch;
        } else {
            packet = new UCP::PKT::RoomLaunch(chatId);
        }
        packet->orChannel(channel);
        auto* request = new ChatLoadRequest(core.get(), packet, cookie);
        // This already runs on the loop, so doSend is called directly instead of posting once more
        // through send().
        request->doSend();
    });
    return cookie;
}

ChatLoadRequest::ChatLoadRequest(ClientImpl* client, UCP::PKT::KVPacket* packet, uint32_t cookie)
    : BaseRequest("ChatLoadRequest", client, packet), m_cookie(cookie)
{}

// The channel comes from the sent packet, so an aborted request, which has no response, can be
// reported too.
void ChatLoadRequest::onProgress(ProgressStatus* result)
{
    m_client->listener().loadChatProgress(m_packet->channel(), m_cookie, result);
}

void ChatLoadRequest::onSuccess(ProgressStatus* result)
{
    onProgress(result);
}

void ChatLoadRequest::onError(ProgressStatus* result)
{
    onProgress(result);
}

void ChatLoadRequest::onOtherPacket(UCP::PKT::BasePacket* packet)
{
    // Only a private-chat load has a launch answer, and only a PChatLaunch is read as one (the
    // factory of a type builds its class, so the type names the class and its length minimum).
    if (m_packet->type() != UCP::PKT::PChatLaunch::kType || packet->type() != UCP::PKT::PChatLaunch::kType) {
        LOG_PNC("ZAZ::ChatLoadRequest[%p] ignore packet %u for chat launch", static_cast<void*>(this), packet->type());
        return;
    }
    const auto* launch = static_cast<const UCP::PKT::PChatLaunch*>(packet);
    const uint32_t channel = packet->channel();
    ProgressStatus result;
    result.code = ProgressStatus::Ok;
    result.objectId = launch->chatID();
    result.objectOwner = m_client->uidForChannel(channel);
    result.value = launch->chatIndex();
    result.timeStamp = launch->historyPosition();
    // An existing chat keeps its old chat index here, while the result above reports the index
    // from the answer.
    RefObj::Ptr<PrivateChatImpl> chat =
        m_client->chatManager().needPrivateChat(UserChatID(result.objectId, result.objectOwner), channel,
                                                launch->chatIndex());
    // The pointer is null when a chat of the other class is registered under this key; the
    // listener is still told. Applying the launch first means the listener sees the chat already
    // updated.
    if (chat) chat->applyLaunch(*launch);
    m_client->listener().loadChatProgress(channel, m_cookie, &result);
}

} // namespace ZAZ
