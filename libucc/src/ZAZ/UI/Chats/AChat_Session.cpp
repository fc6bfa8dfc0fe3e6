#include "ZAZ/UI/Chats/AChat.h"

#include "Log/Log.h"
#include "Utils/Format.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/Client.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/AGuest.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/ChatAction.h"
#include "ZAZ/UI/Chats/ChatLinks.h"
#include "ZAZ/UI/Session/F1RequestTracker.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Chats/MessageUserDataText.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/RequestTrackersMap.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

namespace ZAZ::UI {

using LogValues::hi;
using LogValues::lo;
using LogValues::ull;

namespace {

// Open error of a blocked private chat.
constexpr uint32_t kBlockedError = 0x800008;

// Role bits of the user flags and the administrator value in them.
constexpr uint32_t kRoleMask = 0x300;
constexpr uint32_t kAdminRole = 0x100;

// Most messages a reload after a history share asks for.
constexpr uint32_t kMaxReload = 1000;

} // namespace

using ChatLinks::linkTail;
using ChatLinks::unlinkItem;

// --- Entries of lists, tasks, actions and the messages manager

bool AChat::touch(uint64_t time)
{
    if (!m_info || !m_info->touch(time, false, nullptr)) return false;
    m_flags &= ~Removing;
    return true;
}

void AChat::resumeActions()
{
    if (m_actionsHead) open(true);
}

void AChat::resync()
{
    const bool needResolve = !m_info || !m_info->isResolved() || m_messages.hasUnread();
    if (needResolve && m_netClient) m_netClient->requestResolveChat(m_chat, true);
    if (m_flags & Removing) {
        remove();
    } else if (!hasServerId()) {
        startChat();
    } else {
        if (m_actionsHead) open(true);
        if (m_call) {
            LOG_EVT("ZAZ::UI::AChat[%p] sync call [%s] ...", static_cast<void*>(this), m_call->name.c_str());
            open(true);
            if (m_call->callState == ZAZ::ConfInvite::Joined) setCallState(ZAZ::ConfInvite::Joined);
        }
    }
    m_messages.resync();
    if (hasServerId() && m_info && !m_info->isResolved() && m_netClient) m_netClient->requestResolveChat(m_chat, true);
}

void AChat::onClientDisconnected()
{
    m_opened.reset();
    m_flags &= ~Active;
    if (m_flags & OpenPending) {
        LOG_WRN("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " client disconected with pending open request",
                static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
        m_flags &= ~OpenPending;
    }
    if (m_call) {
        if (m_call->callState == ZAZ::ConfInvite::Joined) {
            m_call->setActive(false);
            m_call->synced = false; // the next invite is matched by the call's name
        } else {
            dropCall();
        }
    }
    if (ChatAction* sync = m_syncCallAction) {
        m_syncCallAction = nullptr;
        sync->rearm();
        sync->detach();
        unlinkItem(m_actionsHead, m_actionsTail, sync);
        sync->release();
    }
    for (ChatAction* a = m_actionsHead; a;) {
        ChatAction* next = a->next;
        if (!a->rearm()) {
            if (a == m_startCallAction) m_startCallAction = nullptr;
            unlinkItem(m_actionsHead, m_actionsTail, a);
            a->detach();
            a->release();
        }
        a = next;
    }
}

void AChat::onCloseReceived()
{
    LOG_DBG("AChat[%p]::onCloseReceived()", static_cast<void*>(this));
    if (m_netClient && m_netClient->session()) m_netClient->session()->forgetChat(m_chat);
    m_opened.reset();
    if (m_actionsHead) open(true);
}

void AChat::setActive(bool flag)
{
    if (flag != hasFlag(Active)) {
        if (flag)
            m_flags |= Active;
        else
            m_flags &= ~Active;
        LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " active set to %i", static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat),
                flag ? 1 : 0);
        onActiveChanged();
    } else {
        LOG_WRN("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " active already is %i", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat), flag ? 1 : 0);
    }
}

void AChat::onMemberJoined(uint64_t userId, uint64_t joined)
{
    AMember* member = findMember(userId);
    if (!member) return;
    if (joined < member->joined) {
        LOG_DBG("ZAZ::UI joined value for member %llu updated to %llu in chat " ZAZ_CHAT_FMT, ull(userId), ull(joined),
                ZAZ_CHAT_ARGS(m_chat));
        member->joined = joined;
        if (m_info) m_info->data.members[userId].joined = joined;
    }
    const bool own = userId == ownUid();
    if (own) {
        LOG_INF("ZAZ::UI on history shared for me in chat " ZAZ_CHAT_FMT " will reaload messages",
                ZAZ_CHAT_ARGS(m_chat));
        m_messages.resetPaging();
    }
    onMemberJoinedChanged(member);
    if (own && m_messages.requested() == 0) m_messages.loadHistory(std::min(m_messages.count() + 50u, kMaxReload));
}

void AChat::onGuestLeave(AGuestInfo* guest)
{
    if (!guest) return;
    if (m_info && m_info->removeGuestInfo(guest->userId)) {
        if (AGuest* g = findGuest(guest->userId)) {
            unlinkItem(m_guestsHead, m_guestsTail, g);
            onGuestRemoved(g);
            g->release();
        }
        return;
    }
    LOG_WRN("ZAZ::AChat[%p] guest %llu not found", static_cast<void*>(this), ull(guest->userId));
}

void AChat::updateGuest(AGuestInfo* info)
{
    if (!info || !m_info) return;
    if (!m_info->findGuestInfo(info->userId)) {
        AGuest* guest = createGuest(info);
        if (!m_info->addGuestInfo(info)) LOG_PNC("ZAZ::UI guest %llu already present", ull(info->userId));
        linkTail(m_guestsHead, m_guestsTail, guest);
        onGuestAdded(guest);
        return;
    }
    m_info->data.guests[info->userId].reset(info);
    if (AGuest* guest = findGuest(info->userId)) {
        guest->setInfo(info);
        onGuestUpdated(guest);
    }
}

void AChat::onMemberMRS(uint64_t userId, const ZAZ::MRSInfo& status)
{
    if (AMember* member = findMember(userId)) {
        if (member->readStatus.mark < status.mark) {
            LOG_DBG("ZAZ::UI::AChat[%p] member %llu set MRS to %u.%u (have %u.%u)", static_cast<void*>(this),
                    ull(userId), hi(status.mark), lo(status.mark), hi(member->readStatus.mark),
                    lo(member->readStatus.mark));
            member->readStatus = status;
            member->placeLRM(*this);
            onMemberMRSChanged(member);
        } else if (member->readStatus.mark > status.mark) {
            LOG_DBG("ZAZ::UI::AChat[%p] member %llu ignore MRS %u.%u (have %u.%u)", static_cast<void*>(this),
                    ull(userId), hi(status.mark), lo(status.mark), hi(member->readStatus.mark),
                    lo(member->readStatus.mark));
        }
    } else if (userId != ownUid()) {
        LOG_WRN("ZAZ::UI::AChat[%p] member %llu not found for MRS", static_cast<void*>(this), ull(userId));
    }
    if (userId == ownUid()) giveOwnMRS(status);
}

void AChat::assignMissingLRM(AMessage* message)
{
    bool all = true;
    for (AMember* m = m_membersHead; m; m = m->next) {
        if (!m->lrm()) m->takeLRM(message, *this);
        if (!m->lrm()) all = false;
    }
    if (all) {
        m_flags &= ~MissingLRM;
        LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " all members have LRM now", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat));
    }
}

void AChat::moveLRMFrom(AMessage* message)
{
    for (AMember* m = m_membersHead; m; m = m->next) m->moveLRMFrom(message, *this);
}

void AChat::moveLRMDown()
{
    for (AMember* m = m_membersHead; m; m = m->next)
        if (m->lrm()) m->tryMoveLRMDown(*this);
}

// --- Action queue

void AChat::queueAction(ChatAction* action)
{
    if (!action) return;
    if (!isOpen() && !m_actionsHead) tryOpen();
    linkTail(m_actionsHead, m_actionsTail, action);
    if (isOpen()) {
        action->started = true;
        action->exec(*m_opened);
        return;
    }
    if (!(m_flags & OpenPending)) open(false);
}

void AChat::removeAction(ChatAction* action)
{
    if (!action) return;
    bool queued = false;
    for (ChatAction* a = m_actionsHead; a; a = a->next)
        if (a == action) queued = true;
    if (!queued) return;
    if (action == m_startCallAction) m_startCallAction = nullptr;
    if (action == m_syncCallAction) m_syncCallAction = nullptr;
    unlinkItem(m_actionsHead, m_actionsTail, action);
    action->release();
}

void AChat::runActionIfOpen(ChatAction* action)
{
    if (!action || !isOpen()) return;
    action->started = true;
    action->exec(*m_opened);
}

ChatAction* AChat::findAction(const char* name) const
{
    for (ChatAction* a = m_actionsHead; a; a = a->next)
        if (!a->started && std::string_view(a->name()) == name) return a;
    return nullptr;
}

bool AChat::tryOpen()
{
    if (!ownerReady() || !hasServerId() || !m_netClient || !m_netClient->session()) return false;
    m_opened = m_netClient->session()->getChat(m_chat);
    if (!m_opened) return false;
    LOG_EVT("ZAZ::UI::AChat[%p] chat " ZAZ_CHAT_FMT " was opened", static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
    for (ChatAction* a = m_actionsHead; a && m_opened;) {
        ChatAction* next = a->next;
        if (a->started) {
            LOG_DBG("ZAZ::UI::AChat[%p] skip chat action %s[%p]", static_cast<void*>(this), a->name(),
                    static_cast<void*>(a));
        } else {
            LOG_DBG("ZAZ::UI::AChat[%p] exec chat action %s[%p] ...", static_cast<void*>(this), a->name(),
                    static_cast<void*>(a));
            a->started = true;
            a->exec(*m_opened);
        }
        a = next;
    }
    if (!m_opened) return false;
    sendTypingIfDue();
    if (!m_sessionAttr.empty()) m_opened->sendSessionAttr(m_sessionAttr);
    return true;
}

void AChat::open(bool force)
{
    if (isPrivate() && (!m_info || !m_info->isResolved())) {
        LOG_DBG("ZAZ::AChat[%p] " ZAZ_CHAT_FMT " not resolved yet, don't open it now", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat));
        return;
    }
    if (!ownerReady() || !hasServerId() || isOpen() || (m_flags & OpenPending)) return;
    const bool adminsOnly = m_info && (m_info->data.globalFlags & 2) != 0;
    const bool admin = m_info && (m_info->data.userFlags & kRoleMask) == kAdminRole;
    if (!isSelfMember() || (adminsOnly && !admin) || (m_flags & Blocked)) {
        LOG_PNC("ZAZ::AChat[%p] " ZAZ_CHAT_FMT " unable open this chat", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat));
        return;
    }
    if (force && tryOpen()) return;
    ZAZ::Client* session = m_netClient ? m_netClient->session() : nullptr;
    AClient* client = m_netClient ? m_netClient->client() : nullptr;
    if (!session || !client) return;
    LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " send open request ...", static_cast<void*>(this),
            ZAZ_CHAT_ARGS(m_chat));
    m_flags |= OpenPending;
    // The launch carries the peer kind (1: a telephone-number peer) where a history position goes.
    const uint32_t cookie = session->loadChat(channel(), m_chat.chatId, peerKind());
    Ptr self(this);
    client->requestTrackers().add(new F1RequestTracker(cookie, [self](ZAZ::ProgressStatus& result) {
        self->onOpenResult(result);
    }));
}

void AChat::onOpenResult(ZAZ::ProgressStatus& result)
{
    m_flags &= ~OpenPending;
    if (result.code == ZAZ::ProgressStatus::Ok) {
        if (!tryOpen())
            LOG_PNC("ZAZ::UI::AChat chat " ZAZ_CHAT_FMT ", was opened, but ZAZ object not found",
                    ZAZ_CHAT_ARGS(m_chat));
        m_flags &= ~Blocked;
    } else if (result.errorCode == kBlockedError) {
        const bool notify = !(m_flags & Blocked);
        LOG_FLT("ZAZ::UI::AChat can't open chat " ZAZ_CHAT_FMT ", error: %u Private chat blocked, notify: %s",
                ZAZ_CHAT_ARGS(m_chat), result.errorCode, notify ? "YES" : "NO");
        if (notify) {
            m_flags |= Blocked;
            onBlocked();
        }
    } else {
        LOG_PNC("ZAZ::UI::AChat can't open chat " ZAZ_CHAT_FMT ", error: %u %s", ZAZ_CHAT_ARGS(m_chat),
                result.errorCode, result.text.c_str());
    }
}

void AChat::startChat()
{
    if (!m_info || !m_netClient || !m_netClient->session()) return;
    AClient* client = m_netClient->client();
    if (!client) return;
    ZAZ::RoomStartParams params;
    std::set<uint64_t> members;
    m_info->collectMemberIds(members);
    members.erase(ownUid());
    params.members.assign(members.begin(), members.end());
    params.roomText = m_info->data.uuid;
    params.subject = m_info->data.title;
    params.peer = m_basePeer;
    params.typeOne = m_info->chatKind();
    params.typeTwo = m_info->subType;
    params.flags = m_info->data.globalFlags;
    if (params.flags & 2) m_info->data.userFlags = (m_info->data.userFlags & ~kRoleMask) | kAdminRole;
    LOG_INF("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " try start chat with flags %X  ...", static_cast<void*>(this),
            ZAZ_CHAT_ARGS(m_chat), params.flags);
    const uint32_t cookie = m_netClient->session()->startRoom(channel(), params);
    Ptr self(this);
    client->requestTrackers().add(new F1RequestTracker(cookie, [self](ZAZ::ProgressStatus& result) {
        self->onStartResult(result);
    }));
}

void AChat::onStartResult(ZAZ::ProgressStatus& result)
{
    if (result.code != ZAZ::ProgressStatus::Ok) {
        LOG_PNC("ZAZ::UI::AChat can't start new group chat" ZAZ_CHAT_FMT ", error: %u %s", ZAZ_CHAT_ARGS(m_chat),
                result.errorCode, result.text.c_str());
        return;
    }
    m_chat.chatId = result.objectId;
    if (m_info) m_info->data.chat.chatId = result.objectId;
    LOG_INF("ZAZ::UI::AChat[%p] chat started " ZAZ_CHAT_FMT, static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
    if (BaseChatsList* list = ownerList()) list->onChatStarted(this);
    if (m_actionsHead) open(true);
    onStarted();
    m_messages.onChatStarted();
}

// --- Text-message chats

void AChat::updateNumberChangedMessage()
{
    AClient* client = m_netClient ? m_netClient->client() : nullptr;
    const uint64_t number = client ? client->vipNumber() : 0;
    if (number == 0 || !m_info || number == m_info->data.lastNumber) {
        if (m_numberChangedMessage) {
            m_messages.removeMessage(m_numberChangedMessage.get());
            m_numberChangedMessage = nullptr;
        }
        return;
    }
    MessageInfo info(this, AMessage::Message, AMessage::NotCounted, 0);
    info.sender = ownUid();
    info.text = Utils::format("Phone number changed to %llu", ull(number));
    std::optional<MessageUserDataText::Number> previous;
    if (m_info->data.lastNumber != 0)
        previous = MessageUserDataText::Number{m_info->data.lastNumber, m_info->data.lastNumberOTT};
    info.userData = MessageUserDataText::numberChanged(previous, MessageUserDataText::Number{number, client->isOTT()});
    const uint32_t now = m_netClient->serverTime();
    if (m_numberChangedMessage) {
        info.ts = m_numberChangedMessage->sentTS;
        info.editTS = static_cast<uint64_t>(now) << 32;
        m_messages.addMessage(info, true, false);
    } else {
        info.ts = (static_cast<uint64_t>(now) << 32) | 0xFFFFFFFFull;
        m_numberChangedMessage.reset(m_messages.addMessage(info, true, false));
    }
}

} // namespace ZAZ::UI
