// Exports of a chat and of its members.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/AMember.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Chats/MessagesHistory.h"
#include "ZAZ/UxChat.h"

#include <memory>
#include <stdexcept>
#include <vector>

using TKD::guarded;
using ZAZ::UxChat;

namespace {

// Chat flags of the chat info.
constexpr uint32_t kRoleMask = 0x300;
constexpr uint32_t kRoleAdmin = 0x100;
constexpr uint32_t kOnDemand = 1;
constexpr uint32_t kBroadcast = 2;
constexpr int32_t kCallJoined = 2;
constexpr uint32_t kTypingSeconds = 10;

UxChat& chatOf(void* chat)
{
    return TKD::objectOf<UxChat>(chat, "chat");
}

const ZAZ::UI::AChatInfo& infoOf(const UxChat& chat)
{
    if (!chat.chatInfo())
        throw std::logic_error("chat without chat info");
    return *chat.chatInfo();
}

bool isBroadcast(const UxChat& chat)
{
    return chat.isChannel() || (infoOf(chat).data.globalFlags & kBroadcast) != 0;
}

bool isAdmin(const UxChat& chat)
{
    return (infoOf(chat).data.userFlags & kRoleMask) == kRoleAdmin;
}

int32_t flag(bool value)
{
    return value ? 1 : 0;
}

tkd_zaz_UserIDVector handOut(std::vector<uint64_t> ids)
{
    auto owned = std::make_unique<std::vector<uint64_t>>(std::move(ids));
    tkd_zaz_UserIDVector out{};
    out.ids = owned->empty() ? nullptr : owned->data();
    out.count = static_cast<int32_t>(owned->size());
    out.handle = owned.release();
    return out;
}

} // namespace

int32_t tkd_zaz_chat_getRefId(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return chatOf(chat).refId(); });
}

void tkd_zaz_chat_setRefId(void* chat, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).setRefId(refId); });
}

int32_t tkd_zaz_chat_type(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return static_cast<int32_t>(infoOf(chatOf(chat)).chatKind()); });
}

tkd_EString tkd_zaz_chat_title(void* chat) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return TKD::view(infoOf(chatOf(chat)).data.title); });
}

tkd_EString tkd_zaz_chat_description(void* chat) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return TKD::view(infoOf(chatOf(chat)).description); });
}

tkd_EString tkd_zaz_chat_displayName(void* chat) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return chatOf(chat).displayNameText(); });
}

tkd_EString tkd_zaz_chat_chatID(void* chat, void* text) noexcept
{
    return guarded<tkd_EString>(__func__,
                                [&] { return TKD::writeInto(text, chatOf(chat).chatId().chatId.toString()); });
}

tkd_EString tkd_zaz_chat_myCID(void* chat, void* text) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return TKD::writeInto(text, chatOf(chat).chatId().toString()); });
}

tkd_EString tkd_zaz_chat_getCalledNumber(void* chat, void* text) noexcept
{
    return guarded<tkd_EString>(__func__,
                                [&] { return TKD::writeInto(text, "chat:" + chatOf(chat).chatId().toString()); });
}

uint32_t tkd_zaz_chat_avatarIndexId(void* chat) noexcept
{
    return guarded<uint32_t>(__func__, [&] {
        const ZAZ::ChatID& id = chatOf(chat).chatId().chatId;
        return static_cast<uint32_t>(id.first) ^ static_cast<uint32_t>(id.first >> 32) ^
               static_cast<uint32_t>(id.second) ^ static_cast<uint32_t>(id.second >> 32);
    });
}

uint64_t tkd_zaz_chat_groupId(void* chat) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return infoOf(chatOf(chat)).data.hubId; });
}

uint64_t tkd_zaz_chat_laTime(void* chat) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return chatOf(chat).activityTime(); });
}

uint64_t tkd_zaz_chat_myUID(void* chat) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return chatOf(chat).ownUid(); });
}

uint64_t tkd_zaz_chat_peerUID(void* chat) noexcept
{
    return guarded<uint64_t>(__func__, [&] {
        UxChat& c = chatOf(chat);
        return c.isPrivate() ? c.peerUID() : uint64_t{0};
    });
}

uint32_t tkd_zaz_chat_membersCount(void* chat) noexcept
{
    return guarded<uint32_t>(__func__,
                             [&] { return static_cast<uint32_t>(infoOf(chatOf(chat)).data.members.size()); });
}

uint32_t tkd_zaz_chat_position(void* chat) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(chatOf(chat).position()); });
}

uint32_t tkd_zaz_chat_historySize(void* chat) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return chatOf(chat).messages().count(); });
}

uint32_t tkd_zaz_chat_calcUnreadMessages(void* chat) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return chatOf(chat).messages().calcUnreadMessages(); });
}

void* tkd_zaz_chat_firstMessage(void* chat) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return chatOf(chat).messages().firstMessage(); });
}

void* tkd_zaz_chat_lastMessage(void* chat) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return chatOf(chat).messages().lastMessage(); });
}

void* tkd_zaz_chat_firstUnreadMessage(void* chat) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return chatOf(chat).messages().firstUnreadMessage(); });
}

void* tkd_zaz_chat_findMessage(void* chat, uint64_t ts) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return chatOf(chat).messages().history().findByTS(ts); });
}

void* tkd_zaz_chat_message_by_TS(void* chat, uint64_t ts) noexcept
{
    return tkd_zaz_chat_findMessage(chat, ts);
}

int32_t tkd_zaz_chat_isTSReaded(void* chat, uint64_t ts) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).messages().isRead(ts)); });
}

int32_t tkd_zaz_chat_isAllHistoryLoaded(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).messages().allLoaded()); });
}

int32_t tkd_zaz_chat_isHaveLoadHistoryRequest(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).messages().requested() != 0); });
}

void tkd_zaz_chat_tryLoadMoreMessages(void* chat, uint32_t count) noexcept
{
    guarded<void>(__func__, [&] {
        UxChat& c = chatOf(chat);
        if (c.messages().requested() != 0 || c.messages().allLoaded()) {
            LOG_DBG("Ignore load history for chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(c.chatId()));
            return;
        }
        c.messages().loadHistory(count);
    });
}

int32_t tkd_zaz_chat_isMuted(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).isMuted()); });
}

int32_t tkd_zaz_chat_isPinned(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).isPinned()); });
}

int32_t tkd_zaz_chat_isMeAdminInChat(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(isAdmin(chatOf(chat))); });
}

int32_t tkd_zaz_chat_isSMS(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).isTextChat()); });
}

int32_t tkd_zaz_chat_isSystem(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        UxChat& c = chatOf(chat);
        return flag(c.isPrivate() && c.peerUID() == 0);
    });
}

int32_t tkd_zaz_chat_isHaveCall(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).call() != nullptr); });
}

int32_t tkd_zaz_chat_isTypingUsersExist(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(!chatOf(chat).typingMembers().empty()); });
}

int32_t tkd_zaz_chat_isJoinedInChatCall(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        if (!chat)
            return 0;
        ZAZ::UI::MRXCallInfo* call = chatOf(chat).call();
        return flag(call && call->callState == kCallJoined);
    });
}

int32_t tkd_zaz_chat_isAbleSendMsg(void* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        UxChat& c = chatOf(chat);
        return flag(c.isSelfMember() && (!isBroadcast(c) || isAdmin(c)) && !c.hasFlag(ZAZ::UI::AChat::Blocked));
    });
}

int32_t tkd_zaz_chat_isChatMember(void* chat, uint64_t userId) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(infoOf(chatOf(chat)).data.members.count(userId) != 0); });
}

int32_t tkd_zaz_chat_isCanShareHistory(void* chat, uint64_t userId) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).canShareHistory(userId)); });
}

int32_t tkd_zaz_chat_testOnDemand(void* chat, uint64_t first, uint64_t second) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        UxChat& c = chatOf(chat);
        const ZAZ::ChatID& id = c.chatId().chatId;
        return flag((infoOf(c).data.globalFlags & kOnDemand) != 0 && id.first == first && id.second == second);
    });
}

znd_zaz_ChatTypingInfo tkd_zaz_chat_getTypingInfo(void* chat) noexcept
{
    return guarded<znd_zaz_ChatTypingInfo>(__func__, [&] { return chatOf(chat).typingInfo(); });
}

tkd_zaz_UserIDVector tkd_zaz_chat_getLRMMembers(void* chat, uint64_t ts) noexcept
{
    return guarded<tkd_zaz_UserIDVector>(__func__, [&] {
        std::vector<uint64_t> ids;
        chatOf(chat).getLRMMembers(ts, ids);
        return handOut(std::move(ids));
    });
}

tkd_zaz_UserIDVector tkd_zaz_chat_getReadedMembers(void* chat, uint64_t ts) noexcept
{
    return guarded<tkd_zaz_UserIDVector>(__func__, [&] {
        std::vector<uint64_t> ids;
        chatOf(chat).getReadMembers(ts, ids);
        return handOut(std::move(ids));
    });
}

void* tkd_zaz_chat_firstMember(void* chat) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* { return chatOf(chat).firstMember(); });
}

void* tkd_zaz_chm_next(void* member) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        return member ? static_cast<ZAZ::UI::AMember*>(member)->next : nullptr;
    });
}

tkd_zaz_MemberInfo tkd_zaz_chm_info(void* member) noexcept
{
    return guarded<tkd_zaz_MemberInfo>(__func__, [&] {
        tkd_zaz_MemberInfo info{};
        if (auto* m = static_cast<ZAZ::UI::AMember*>(member)) {
            info.userId = m->userId();
            info.user = m->user();
        }
        return info;
    });
}

void tkd_zaz_chat_addMember(void* chat, uint64_t userId, int32_t share) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).addMember(userId, share != 0); });
}

void tkd_zaz_chat_kickMember(void* chat, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).kickMember(userId); });
}

void tkd_zaz_chat_leave(void* chat) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).leave(); });
}

void tkd_zaz_chat_shareHistory(void* chat, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).shareHistory(userId); });
}

void tkd_zaz_chat_editChatProfile(void* chat, void* title, void* description) noexcept
{
    guarded<void>(__func__, [&] {
        std::string t;
        std::string d;
        TKD::swapField(t, title);
        TKD::swapField(d, description);
        chatOf(chat).editChatProfile(t, d);
    });
}

void tkd_zaz_chat_mute(void* chat, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).setMuted(on != 0, true); });
}

void tkd_zaz_chat_pin(void* chat, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).pin(on != 0, true); });
}

void tkd_zaz_chat_setDraftFlag(void* chat, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).setDraftFlag(on != 0); });
}

void tkd_zaz_chat_markAsReaded(void* chat) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).markAsRead(); });
}

void tkd_zaz_chat_startTyping(void* chat) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).startTyping(kTypingSeconds); });
}

void tkd_zaz_chat_onUIDraw(void* chat) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).onUIDraw(); });
}

void tkd_zaz_chat_remove(void* chat) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).remove(); });
}
