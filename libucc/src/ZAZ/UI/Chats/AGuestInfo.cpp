#include "ZAZ/UI/Chats/AGuestInfo.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

AGuestInfo::AGuestInfo(const ZAZ::UserChatID& chat, uint64_t guestUserId)
    : AObjectInfo(KindGuest), chat(chat), userId(guestUserId)
{
    LOG_MA1("ZAZ::UI::AGuestInfo[%p]::AGuestInfo(%u)", static_cast<void*>(this), seq());
}

AGuestInfo::AGuestInfo(const AGuestInfo& o)
    : AObjectInfo(o), chat(o.chat), userId(o.userId), guestId(o.guestId), displayName(o.displayName)
{
    LOG_MA1("ZAZ::UI::AGuestInfo[%p]::AGuestInfo(%p) [cpy]", static_cast<void*>(this), static_cast<const void*>(&o));
}

AGuestInfo::~AGuestInfo()
{
    LOG_MA1("ZAZ::UI::AGuestInfo[%p]::~AGuestInfo()", static_cast<void*>(this));
    if (resolver) resolver->removeGuestInfo(this);
}

AObjectInfo* AGuestInfo::makeCopy(Resolver&) const
{
    // The flag word is the network side's bookkeeping, not the guest's data.
    const_cast<AGuestInfo*>(this)->setFlag(UICopyCurrent);
    return new AGuestInfo(*this);
}

void AGuestInfo::applyOnUI(NetClient& netClient, uint64_t)
{
    AClient* client = netClient.client();
    if (!client) return;
    if (AChat* found = client->findChat(chat))
        found->updateGuest(this);
    else
        LOG_PNC("Chat " ZAZ_CHAT_FMT " not found", ZAZ_CHAT_ARGS(chat));
}

} // namespace ZAZ::UI
