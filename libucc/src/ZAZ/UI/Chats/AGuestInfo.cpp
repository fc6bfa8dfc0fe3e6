#include "ZAZ/UI/Chats/AGuestInfo.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

void AGuestInfo::applyOnUI(NetClient& netClient, uint64_t)
{
    AClient* client = netClient.client();
    if (!client) return;
    if (AChat* found = client->findChat(chat))
        found->updateGuest(this);
    else
        LOG_PNC("ZAZ::UI chat " ZAZ_CHAT_FMT " not found for guest %s", ZAZ_CHAT_ARGS(chat), guestId.c_str());
}

} // namespace ZAZ::UI
