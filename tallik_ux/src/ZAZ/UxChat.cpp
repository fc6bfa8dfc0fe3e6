#include "TKD/Handle.h"
#include "ZAZ/UxChat.h"

#include "ZAZ/UI/Chats/AMember.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UxChatsList.h"
#include "ZAZ/UxClientFactories.h"

#include <cstdio>

namespace ZAZ {

UxChat::UxChat(UI::AChatInfo* info, UI::APersona* owner) : AChat(info, owner) {}

UxChat::~UxChat() = default;

void UxChat::detachCallBridge(CallBridge* bridge) noexcept
{
    if (m_bridge == bridge) m_bridge = nullptr;
}

UxChatsList* UxChat::uxList() const
{
    return dynamic_cast<UxChatsList*>(ownerList());
}

uint32_t UxChat::newMessageFlags(const UI::AMessage& message, bool fromHistory) const
{
    uint32_t flags = 0;
    if (!message.isOwn() && message.sender != ownUid() && !messages().isRead(message.sentTS)) flags |= kUnread;
    if (!fromHistory) flags |= kLive;
    if (!message.next) flags |= kNewest;
    if (!message.prev) flags |= kOldest;
    if (static_cast<uint32_t>(message.sentTS >> 32) == 0xFFFFFFFFu) flags |= kPending;
    return flags;
}

void UxChat::markAsRead()
{
    messages().updateMRS(0);
    tellBridge();
}

void UxChat::tellBridge()
{
    if (m_bridge) m_bridge->setUnreadMessages(messages().calcUnreadMessages());
}

void UxChat::chatChanged()
{
    if (UxChatsList* list = uxList()) list->link().call(&UxChatsList::Callbacks::onChatChanged, m_refId);
}

void UxChat::membersChanged()
{
    if (UxChatsList* list = uxList()) list->link().call(&UxChatsList::Callbacks::onMembersChanged, m_refId);
}

// --- Slots of the chat model

UI::AMessage* UxChat::createMessage(const UI::MessageInfo& info)
{
    if (UI::AMessage* message = makeMessage(info)) return message;
    return AChat::createMessage(info);
}

void UxChat::rebuildMembers()
{
    AChat::rebuildMembers();
    membersChanged();
}

void UxChat::onMemberAdded(UI::AMember*, uint32_t)
{
    membersChanged();
}

void UxChat::onMemberRemoved(UI::AMember* member)
{
    m_typing.erase(member);
    membersChanged();
}

void UxChat::onMemberTyping(UI::AMember* member)
{
    if (member->isTyping())
        m_typing.insert(member);
    else
        m_typing.erase(member);
    chatChanged();
}

void UxChat::onReadMarkChanged()
{
    if (UxChatsList* list = uxList()) list->link().call(&UxChatsList::Callbacks::onMyMRSUpdated, m_refId);
    tellBridge();
}

void UxChat::onChanged()
{
    chatChanged();
}

void UxChat::onInfoChanged()
{
    chatChanged();
}

void UxChat::onProfileChanged()
{
    chatChanged();
}

void UxChat::onPinnedChanged()
{
    chatChanged();
}

void UxChat::onActiveChanged()
{
    chatChanged();
}

void UxChat::onBlocked()
{
    if (UxChatsList* list = uxList()) list->link().call(&UxChatsList::Callbacks::onBlocked, m_refId);
}

void UxChat::onHistoryLoaded(uint32_t count)
{
    if (UxChatsList* list = uxList()) list->link().call(&UxChatsList::Callbacks::onHistoryLoaded, m_refId, count);
}

void UxChat::onMessageAdded(UI::AMessage* message, bool loaded)
{
    UxChatsList* list = uxList();
    if (!list || !list->link().callbacks.onNewMessage) return;
    const uint32_t flags = newMessageFlags(*message, loaded);
    list->link().call(&UxChatsList::Callbacks::onNewMessage, m_refId, TKD::handleOf<tkd_zaz_msg>(message), flags);
    if (flags & kUnread) tellBridge();
}

void UxChat::onMessageSent(UI::AMessage* message, uint64_t)
{
    onMessageChanged(message, 1);
}

void UxChat::onMessageChanged(UI::AMessage* message, uint32_t)
{
    dropTextPieces(message);
    if (UxChatsList* list = uxList())
        list->link().call(&UxChatsList::Callbacks::onMessageChanged, m_refId, TKD::handleOf<tkd_zaz_msg>(message));
}

void UxChat::onMessageRemoved(UI::AMessage* message)
{
    dropTextPieces(message);
    if (UxChatsList* list = uxList())
        list->link().call(&UxChatsList::Callbacks::onMessageRemoved, m_refId, message->id());
}

void UxChat::onCallStarted(UI::MRXCallInfo* call, const ZAZ::ChatID& baseChat)
{
    AChat::onCallStarted(call, baseChat);
    chatChanged();
}

void UxChat::onCallUpdated(UI::MRXCallInfo* call)
{
    AChat::onCallUpdated(call);
    chatChanged();
}

void UxChat::onCallFinished(UI::MRXCallInfo* call)
{
    AChat::onCallFinished(call);
    chatChanged();
}

void UxChat::onDropped()
{
    if (UxChatsList* list = uxList()) list->link().call(&UxChatsList::Callbacks::onChatRemoved, m_refId);
}

tkd_EString UxChat::displayNameText()
{
    if (!title().empty()) return tkd_EString{title().data(), static_cast<int32_t>(title().size()), 0};
    m_name = displayName();
    return tkd_EString{m_name.data(), static_cast<int32_t>(m_name.size()), 0};
}

znd_zaz_ChatTypingInfo UxChat::typingInfo() const
{
    znd_zaz_ChatTypingInfo info{};
    tkd_EString* slots[2] = {&info.firstUserName, &info.secondUserName};
    size_t n = 0;
    for (UI::AMember* m : m_typing) {
        if (n == 2) break;
        if (UI::AUser* user = m->user()) {
            const std::string& name = user->info().displayName;
            *slots[n] = tkd_EString{name.data(), static_cast<int32_t>(name.size()), 0};
        }
        ++n;
    }
    info.usersCount = static_cast<uint32_t>(m_typing.size());
    return info;
}

std::string UxChat::displayName() const
{
    if (!title().empty()) return title();
    UI::APersona* persona = owner();
    UI::AUsersList* users = persona ? persona->usersList() : nullptr;
    if (isPrivate()) {
        const uint64_t peer = peerUID();
        if (isTextChat()) {
            char number[32];
            std::snprintf(number, sizeof number, "+%llu",
                          static_cast<unsigned long long>(peer & 0x00FFFFFFFFFFFFFFull));
            return contactNameOf(persona, number);
        }
        if (UI::AUser* user = users ? users->findUser(peer, UI::AUsersList::Known) : nullptr)
            return user->info().displayName;
        char text[32];
        std::snprintf(text, sizeof text, "#%llu", static_cast<unsigned long long>(peer));
        return text;
    }
    std::string name;
    int shown = 0;
    for (UI::AMember* m = firstMember(); m && shown < 3; m = m->next) {
        if (m->userId() == ownUid()) continue;
        UI::AUser* user = m->user();
        if (!name.empty()) name += ", ";
        name += user ? user->info().displayName : std::string();
        ++shown;
    }
    return name;
}

} // namespace ZAZ
