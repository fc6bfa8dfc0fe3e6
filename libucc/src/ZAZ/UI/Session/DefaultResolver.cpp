/*
 * Makes the concrete info objects for a resolver and turns its lists of unresolved users and chats
 * into one network request. sendResolveRequest collects the ids, sends them as a single batch and
 * keeps the request's id as the pending one. updateUserInfo applies a received entry to an info
 * that createUserInfo made and then publishes it.
 */
#include "ZAZ/UI/Session/DefaultResolver.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Chats/UCPChatInfo.h"
#include "ZAZ/UI/Session/UCPResolveRequest.h"
#include "ZAZ/UI/Contacts/UCPUserInfo.h"

#include <string>

namespace ZAZ::UI {

ANetUserInfo* DefaultResolver::createUserInfo(uint64_t uid, const UserEntry* entry)
{
    return new UCPUserInfo(uid, entry, m_netClient);
}

AGuestInfo* DefaultResolver::createGuestInfo(AChatInfo* chat, uint64_t guestId)
{
    return new AGuestInfo(chat->chatId(), guestId);
}

AChatInfo* DefaultResolver::createChatInfo(const ZAZ::UserChatID& chat)
{
    return new UCPChatInfo(chat);
}

bool DefaultResolver::sendResolveRequest()
{
    if (!m_netClient || !m_netClient->session()) return false;
    auto* request = new UCPResolveRequest(this);
    if (m_netClient->flags() & NetClient::ResolveUsers) {
        // Asking the chats first lets any users they register with the resolver go out in this
        // same request. The walk is over a separate vector, so requestUsers may change the
        // resolver's own list meanwhile.
        std::vector<AChatInfo*> chats = unresolvedChats();
        for (AChatInfo* chat : chats) chat->requestUsers(*this);
        for (ANetUserInfo* user : m_unresolvedUsers) {
            LOG_DBG("ZAZ::UI::Resolver[%p] need resolve user %p %llu@%llu", static_cast<void*>(this),
                    static_cast<void*>(user), static_cast<unsigned long long>(user->userId),
                    static_cast<unsigned long long>(m_owner));
            request->addUser(user->userId);
        }
    }
    for (AChatInfo* chat : m_unresolvedChats) {
        if (!chat->isResolved()) {
            LOG_DBG("ZAZ::UI::Resolver[%p] need resolve chat %p [" ZAZ_CHAT_FMT "]", static_cast<void*>(this),
                    static_cast<void*>(chat), ZAZ_CHAT_ARGS(chat->chatId()));
            request->addChat(chat->chatId());
        } else {
            LOG_DBG("ZAZ::UI::Resolver[%p] chat %p [" ZAZ_CHAT_FMT "] already reseolved", static_cast<void*>(this),
                    static_cast<void*>(chat), ZAZ_CHAT_ARGS(chat->chatId()));
        }
    }
    // With nothing to ask, the new request is released unsent and false is returned, leaving
    // m_pendingId as it was.
    if (request->count() == 0) {
        request->release();
        return false;
    }
    // The id is copied before doSend, so nothing below needs the request object once it was sent.
    m_pendingId = request->requestId();
    request->doSend();
    LOG_DBG("ZAZ::UI::Resolver[%p] resolve request %u sent", static_cast<void*>(this), m_pendingId);
    return true;
}

bool DefaultResolver::updateUserInfo(uint64_t uid, const UserEntry& entry, bool logAsFault, bool force)
{
    // The downcast relies on createUserInfo handing out UCPUserInfo objects.
    auto* info = static_cast<UCPUserInfo*>(findUserInfo(uid));
    if (!info) {
        if (logAsFault) {
            LOG_PNC("ZAZ::UI::Resolver[%p] user %llu not found for update info", static_cast<void*>(this),
                    static_cast<unsigned long long>(uid));
        } else {
            LOG_DBG("ZAZ::UI::Resolver[%p] user %llu not found for update info", static_cast<void*>(this),
                    static_cast<unsigned long long>(uid));
        }
        return false;
    }
    LOG_EVT("ZAZ::UI Receive info for user %p %llu", static_cast<void*>(info), static_cast<unsigned long long>(uid));
    // The entry is applied before publish, so that what gets published already holds the new
    // values.
    info->applyAll(entry);
    if (force) info->invalidateUICopy();
    AObjectInfo::publish(info, *this);
    return true;
}

} // namespace ZAZ::UI
