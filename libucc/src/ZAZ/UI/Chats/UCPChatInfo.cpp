/*
 * Merges a chat entry from the service into the stored chat info. A newer version replaces the
 * stored entry, while an equal or older one still updates the last numbers, user flags and read
 * statuses. Either way the info is marked received and its resolved state is computed again.
 */
#include "ZAZ/UI/Chats/UCPChatInfo.h"

#include "Log/Log.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"


namespace ZAZ::UI {

void UCPChatInfo::applyInfo(const ChatEntry& entry, Resolver& resolver, uint64_t activityTime)
{
    NetClient* nc = resolver.netClient();
    const uint64_t own = nc ? nc->ownUid() : 0;
    // The comparison is strict: version 7 over a stored 7 takes the else branch.
    if (entry.version > data.version) {
        ChatEntry taken = entry;
        auto me = taken.members.find(own);
        // The own member's read status takes precedence over the one in the entry itself.
        if (me != taken.members.end()) taken.readStatus = me->second.readStatus;
        LOG_EVT("ZAZ::UI update information for chat " ZAZ_CHAT_FMT " to version %llu, mrs: %u.%u",
                ZAZ_CHAT_ARGS(data.chat), static_cast<unsigned long long>(taken.version),
                static_cast<uint32_t>(taken.readStatus >> 32), static_cast<uint32_t>(taken.readStatus));
        // The stored chat id is kept, whatever id the entry carries.
        taken.chat = data.chat;
        data = std::move(taken);
        invalidateUICopy();
    } else {
        LOG_EVT("ZAZ::UI ignore info version %llu for chat " ZAZ_CHAT_FMT ", have version %llu sync MRS",
                static_cast<unsigned long long>(entry.version), ZAZ_CHAT_ARGS(data.chat),
                static_cast<unsigned long long>(data.version));
        data.lastNumber = entry.lastNumber;
        data.lastNumberOTT = entry.lastNumberOTT;
        if (entry.userFlags != data.userFlags) {
            data.userFlags = entry.userFlags;
            invalidateUICopy();
            AObjectInfo::publish(this, resolver);
        }
        // Without a member list the entry's single read status is applied to data.chat.user.
        if (entry.members.empty()) applyMRS(data.chat.user, ZAZ::MRSInfo{entry.readStatus, 0}, resolver);
        for (const auto& [uid, m] : entry.members) applyMRS(uid, ZAZ::MRSInfo{m.readStatus, m.second}, resolver);
    }
    setFlag(InfoReceived);
    clearFlag(SyncCheckPending);
    // A newer entry may bring members not resolved yet: the chat waits for them again.
    setResolved(usersResolved(resolver) && membersResolved());
    touch(activityTime, false, nullptr);
}

} // namespace ZAZ::UI
