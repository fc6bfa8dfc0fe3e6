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
// One value of the two-bit role field, not a flag of its own. isAdmin() compares the whole field:
// 0x1A5 & 0x300 is 0x100 and means admin, while 0x300 has the same bit set and does not.
constexpr uint32_t kRoleAdmin = 0x100;
// This bit and kBroadcast belong to globalFlags, while the role field is read from userFlags, so
// the constants must not be mixed between the two words.
constexpr uint32_t kOnDemand = 1;
constexpr uint32_t kBroadcast = 2;
constexpr int32_t kCallJoined = 2;
constexpr uint32_t kTypingSeconds = 10;

UxChat& chatOf(tkd_zaz_chat* chat)
{
    return TKD::objectOf<UxChat>(chat, "chat");
}

// Gives readers of the info a reference they can use without a null test. A chat without info ends
// in the exception, which leaves the lambda of the calling export and is left to guarded().
const ZAZ::UI::AChatInfo& infoOf(const UxChat& chat)
{
    if (!chat.chatInfo()) throw std::logic_error("chat without chat info");
    return *chat.chatInfo();
}

// A channel counts at once, so its chat info is not needed here; for other chats the flag in the
// info decides.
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

// Passes a list of ids to the caller without copying the elements. The vector is moved to the
// heap, the record points at its storage, and the vector itself goes out as an opaque handle that
// keeps that storage alive until tkd_zaz_destroyUIDSVector deletes it. An empty list gives null
// uids and count 0, but still a vector handle that has to be destroyed.
tkd_zaz_UserIDVector handOut(std::vector<uint64_t> ids)
{
    auto owned = std::make_unique<std::vector<uint64_t>>(std::move(ids));
    tkd_zaz_UserIDVector out{};
    out.uids = owned->empty() ? nullptr : owned->data();
    out.count = static_cast<int32_t>(owned->size());
    out.vector = TKD::handleOf<tkd_zaz_uidvector>(owned.release());
    return out;
}

} // namespace

int32_t tkd_zaz_chat_getRefId(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return chatOf(chat).refId(); });
}

void tkd_zaz_chat_setRefId(tkd_zaz_chat* chat, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).setRefId(refId); });
}

int32_t tkd_zaz_chat_type(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return static_cast<int32_t>(infoOf(chatOf(chat)).chatKind()); });
}

tkd_EString tkd_zaz_chat_title(tkd_zaz_chat* chat) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return TKD::view(infoOf(chatOf(chat)).data.title); });
}

tkd_EString tkd_zaz_chat_description(tkd_zaz_chat* chat) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return TKD::view(infoOf(chatOf(chat)).data.description); });
}

tkd_EString tkd_zaz_chat_displayName(tkd_zaz_chat* chat) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return chatOf(chat).displayNameText(); });
}

// Writes only the inner chat id into the caller's string; tkd_zaz_chat_myCID writes the whole
// identifier around it, so the two texts are not interchangeable.
tkd_EString tkd_zaz_chat_chatID(tkd_zaz_chat* chat, tkd_string* text) noexcept
{
    return guarded<tkd_EString>(__func__,
                                [&] { return TKD::writeInto(text, chatOf(chat).chatId().chatId.toString()); });
}

tkd_EString tkd_zaz_chat_myCID(tkd_zaz_chat* chat, tkd_string* text) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return TKD::writeInto(text, chatOf(chat).chatId().toString()); });
}

// The text is the one from tkd_zaz_chat_myCID with "chat:" in front.
tkd_EString tkd_zaz_chat_getCalledNumber(tkd_zaz_chat* chat, tkd_string* text) noexcept
{
    return guarded<tkd_EString>(__func__,
                                [&] { return TKD::writeInto(text, "chat:" + chatOf(chat).chatId().toString()); });
}

uint32_t tkd_zaz_chat_avatarIndexId(tkd_zaz_chat* chat) noexcept
{
    return guarded<uint32_t>(__func__, [&] {
        const ZAZ::ChatID& id = chatOf(chat).chatId().chatId;
        // Folds the two 64-bit halves of the id into 32 bits by XOR of their four parts. With
        // first 0x0000000500000002 and second 1 the parts are 2, 5, 1 and 0, which give 6. The
        // value depends on the id alone, so it is stable for a chat, but different ids can share
        // it.
        return static_cast<uint32_t>(id.first) ^ static_cast<uint32_t>(id.first >> 32) ^
               static_cast<uint32_t>(id.second) ^ static_cast<uint32_t>(id.second >> 32);
    });
}

uint64_t tkd_zaz_chat_groupId(tkd_zaz_chat* chat) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return infoOf(chatOf(chat)).data.hubId; });
}

uint64_t tkd_zaz_chat_laTime(tkd_zaz_chat* chat) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return chatOf(chat).activityTime(); });
}

uint64_t tkd_zaz_chat_myUID(tkd_zaz_chat* chat) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return chatOf(chat).ownUid(); });
}

uint64_t tkd_zaz_chat_peerUID(tkd_zaz_chat* chat) noexcept
{
    return guarded<uint64_t>(__func__, [&] {
        UxChat& c = chatOf(chat);
        // 0 answers for a chat that is not private, but a private chat can have peer 0 as well:
        // tkd_zaz_chat_isSystem tests for just that, so 0 alone does not tell the two apart.
        return c.isPrivate() ? c.peerUID() : uint64_t{0};
    });
}

uint32_t tkd_zaz_chat_membersCount(tkd_zaz_chat* chat) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(infoOf(chatOf(chat)).data.members.size()); });
}

uint32_t tkd_zaz_chat_position(tkd_zaz_chat* chat) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(chatOf(chat).position()); });
}

uint32_t tkd_zaz_chat_historySize(tkd_zaz_chat* chat) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return chatOf(chat).messages().count(); });
}

uint32_t tkd_zaz_chat_calcUnreadMessages(tkd_zaz_chat* chat) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return chatOf(chat).messages().calcUnreadMessages(); });
}

tkd_zaz_msg* tkd_zaz_chat_firstMessage(tkd_zaz_chat* chat) noexcept
{
    return TKD::handleOf<tkd_zaz_msg>(guarded<void*>(__func__, [&]() -> void* {
        return chatOf(chat).messages().firstMessage();
    }));
}

tkd_zaz_msg* tkd_zaz_chat_lastMessage(tkd_zaz_chat* chat) noexcept
{
    return TKD::handleOf<tkd_zaz_msg>(guarded<void*>(__func__,
                                                     [&]() -> void* { return chatOf(chat).messages().lastMessage(); }));
}

tkd_zaz_msg* tkd_zaz_chat_firstUnreadMessage(tkd_zaz_chat* chat) noexcept
{
    return TKD::handleOf<tkd_zaz_msg>(guarded<void*>(__func__, [&]() -> void* {
        return chatOf(chat).messages().firstUnreadMessage();
    }));
}

tkd_zaz_msg* tkd_zaz_chat_findMessage(tkd_zaz_chat* chat, uint64_t ts) noexcept
{
    return TKD::handleOf<tkd_zaz_msg>(guarded<void*>(__func__, [&]() -> void* {
        return chatOf(chat).messages().history().findByTS(ts);
    }));
}

tkd_zaz_msg* tkd_zaz_chat_message_by_TS(tkd_zaz_chat* chat, uint64_t ts) noexcept
{
    // The same lookup under a second name; going through the first export keeps the two from
    // drifting apart.
    return tkd_zaz_chat_findMessage(chat, ts);
}

int32_t tkd_zaz_chat_isTSReaded(tkd_zaz_chat* chat, uint64_t ts) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).messages().isRead(ts)); });
}

int32_t tkd_zaz_chat_isAllHistoryLoaded(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).messages().allLoaded()); });
}

int32_t tkd_zaz_chat_isHaveLoadHistoryRequest(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).messages().requested() != 0); });
}

void tkd_zaz_chat_tryLoadMoreMessages(tkd_zaz_chat* chat, uint32_t count) noexcept
{
    guarded<void>(__func__, [&] {
        UxChat& c = chatOf(chat);
        // Keeps to one history request at a time and stops once everything is loaded. The caller
        // is not told of the skip, but tkd_zaz_chat_isHaveLoadHistoryRequest and
        // tkd_zaz_chat_isAllHistoryLoaded report the two conditions tested here.
        if (c.messages().requested() != 0 || c.messages().allLoaded()) {
            LOG_DBG("Ignore load history for chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(c.chatId()));
            return;
        }
        c.messages().loadHistory(count);
    });
}

int32_t tkd_zaz_chat_isMuted(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).isMuted()); });
}

int32_t tkd_zaz_chat_isPinned(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).isPinned()); });
}

int32_t tkd_zaz_chat_isMeAdminInChat(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(isAdmin(chatOf(chat))); });
}

int32_t tkd_zaz_chat_isSMS(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).isTextChat()); });
}

int32_t tkd_zaz_chat_isSystem(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        UxChat& c = chatOf(chat);
        // Peer 0 counts only in a private chat; the && keeps peerUID() from being asked of other
        // chats.
        return flag(c.isPrivate() && c.peerUID() == 0);
    });
}

int32_t tkd_zaz_chat_isHaveCall(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).call() != nullptr); });
}

int32_t tkd_zaz_chat_isTypingUsersExist(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(!chatOf(chat).typingMembers().empty()); });
}

int32_t tkd_zaz_chat_isJoinedInChatCall(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        // A null chat is an ordinary case here and gives 0 before chatOf() sees it.
        if (!chat) return 0;
        ZAZ::UI::MRXCallInfo* call = chatOf(chat).call();
        // A call that exists but is in another state also gives 0, while tkd_zaz_chat_isHaveCall
        // already gives 1 for it.
        return flag(call && call->callState == kCallJoined);
    });
}

int32_t tkd_zaz_chat_isAbleSendMsg(tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        UxChat& c = chatOf(chat);
        // Membership comes first, so a non-member gets 0 without the chat info being read. In a
        // broadcast chat an ordinary member gets 0 and an admin 1; outside one the role does not
        // matter. Blocked overrules all of this.
        return flag(c.isSelfMember() && (!isBroadcast(c) || isAdmin(c)) && !c.hasFlag(ZAZ::UI::AChat::Blocked));
    });
}

int32_t tkd_zaz_chat_isChatMember(tkd_zaz_chat* chat, uint64_t userId) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(infoOf(chatOf(chat)).data.members.count(userId) != 0); });
}

int32_t tkd_zaz_chat_isCanShareHistory(tkd_zaz_chat* chat, uint64_t userId) noexcept
{
    return guarded<int32_t>(__func__, [&] { return flag(chatOf(chat).canShareHistory(userId)); });
}

int32_t tkd_zaz_chat_testOnDemand(tkd_zaz_chat* chat, uint64_t first, uint64_t second) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        UxChat& c = chatOf(chat);
        const ZAZ::ChatID& id = c.chatId().chatId;
        // All three must hold: the flag and both 64-bit halves of the id. The chat info is read
        // first, so a chat without it takes the exception path even when the ids would not match.
        return flag((infoOf(c).data.globalFlags & kOnDemand) != 0 && id.first == first && id.second == second);
    });
}

znd_zaz_ChatTypingInfo tkd_zaz_chat_getTypingInfo(tkd_zaz_chat* chat) noexcept
{
    return guarded<znd_zaz_ChatTypingInfo>(__func__, [&] { return chatOf(chat).typingInfo(); });
}

// The filled list is moved, not copied, into the record. Each call makes a new vector, so each
// result needs its own tkd_zaz_destroyUIDSVector, also when count is 0.
tkd_zaz_UserIDVector tkd_zaz_chat_getLRMMembers(tkd_zaz_chat* chat, uint64_t ts) noexcept
{
    return guarded<tkd_zaz_UserIDVector>(__func__, [&] {
        std::vector<uint64_t> ids;
        chatOf(chat).getLRMMembers(ts, ids);
        return handOut(std::move(ids));
    });
}

tkd_zaz_UserIDVector tkd_zaz_chat_getReadedMembers(tkd_zaz_chat* chat, uint64_t ts) noexcept
{
    return guarded<tkd_zaz_UserIDVector>(__func__, [&] {
        std::vector<uint64_t> ids;
        chatOf(chat).getReadMembers(ts, ids);
        return handOut(std::move(ids));
    });
}

// Starts a walk that tkd_zaz_chm_next continues until it gives null. The next step is read from
// the member itself, so a handle has to stay valid until its successor has been fetched.
tkd_zaz_chm* tkd_zaz_chat_firstMember(tkd_zaz_chat* chat) noexcept
{
    return TKD::handleOf<tkd_zaz_chm>(guarded<void*>(__func__, [&]() -> void* { return chatOf(chat).firstMember(); }));
}

tkd_zaz_chm* tkd_zaz_chm_next(tkd_zaz_chm* member) noexcept
{
    return TKD::handleOf<tkd_zaz_chm>(guarded<void*>(__func__, [&]() -> void* {
        // Null in gives null out, so a loop that steps once past the end stays at the end.
        return member ? TKD::objectOrNull<ZAZ::UI::AMember>(member)->next : nullptr;
    }));
}

tkd_zaz_MemberInfo tkd_zaz_chm_info(tkd_zaz_chm* member) noexcept
{
    return guarded<tkd_zaz_MemberInfo>(__func__, [&] {
        tkd_zaz_MemberInfo info{};
        // A null member leaves the record zeroed, with user id 0 and no user.
        if (auto* m = TKD::objectOrNull<ZAZ::UI::AMember>(member)) {
            info.userId = m->userId();
            info.user = TKD::handleOf<tkd_zaz_user>(m->user());
        }
        return info;
    });
}

void tkd_zaz_chat_addMember(tkd_zaz_chat* chat, uint64_t userId, int32_t share) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).addMember(userId, share != 0); });
}

void tkd_zaz_chat_kickMember(tkd_zaz_chat* chat, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).kickMember(userId); });
}

void tkd_zaz_chat_leave(tkd_zaz_chat* chat) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).leave(); });
}

void tkd_zaz_chat_shareHistory(tkd_zaz_chat* chat, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).shareHistory(userId); });
}

void tkd_zaz_chat_editChatProfile(tkd_zaz_chat* chat, tkd_string* title, tkd_string* description) noexcept
{
    guarded<void>(__func__, [&] {
        std::string t;
        std::string d;
        TKD::swapField(t, title);
        TKD::swapField(d, description);
        chatOf(chat).editChatProfile(t, d);
    });
}

void tkd_zaz_chat_mute(tkd_zaz_chat* chat, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).setMuted(on != 0, true); });
}

void tkd_zaz_chat_pin(tkd_zaz_chat* chat, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).pin(on != 0, true); });
}

void tkd_zaz_chat_setDraftFlag(tkd_zaz_chat* chat, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).setDraftFlag(on != 0); });
}

void tkd_zaz_chat_markAsReaded(tkd_zaz_chat* chat) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).markAsRead(); });
}

void tkd_zaz_chat_startTyping(tkd_zaz_chat* chat) noexcept
{
    // Each call asks for the same fixed period, so the length is set in kTypingSeconds and not by
    // the caller.
    guarded<void>(__func__, [&] { chatOf(chat).startTyping(kTypingSeconds); });
}

void tkd_zaz_chat_onUIDraw(tkd_zaz_chat* chat) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).onUIDraw(); });
}

void tkd_zaz_chat_remove(tkd_zaz_chat* chat) noexcept
{
    guarded<void>(__func__, [&] { chatOf(chat).remove(); });
}
