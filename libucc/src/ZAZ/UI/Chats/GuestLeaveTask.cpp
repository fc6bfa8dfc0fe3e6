#include "ZAZ/UI/Chats/GuestLeaveTask.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

void GuestLeaveTask::requestObjects(Resolver& resolver)
{
    AChatTask::requestObjects(resolver);
    if (!m_info) return;
    auto guest = AGuestInfo::Ptr::adopt(m_info->takeGuestInfo(m_guestId));
    NetClient* netClient = resolver.netClient();
    if (!guest || !netClient || !guest->hasFlag(AObjectInfo::UICopyCurrent)) return;
    NetClient::Ptr held(netClient);
    netClient->postToUI(0, [held, guest] {
        AClient* client = held->client();
        if (!client) return;
        if (AChat* chat = client->findChat(guest->chat))
            chat->onGuestLeave(guest.get());
        else
            LOG_PNC("Chat " ZAZ_CHAT_FMT " not found", ZAZ_CHAT_ARGS(guest->chat));
    });
}

} // namespace ZAZ::UI
