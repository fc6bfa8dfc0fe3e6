#include "ZAZ/UI/Chats/AChat.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/Format.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/ChatNotification.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/AChat_Timer.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/ChatNotificationText.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/PhoneCallPlugin.h"
#include "ZAZ/UI/Chats/SendNotificationAction.h"
#include "ZAZ/UI/Calls/StartCallAction.h"
#include "ZAZ/UI/Calls/SyncCallAction.h"
#include "ZAZ/UI/Calls/TransferCallAction.h"

namespace ZAZ::UI {

using LogValues::hi;
using LogValues::lo;
using LogValues::ull;

// --- Typing

void AChat::startTyping(uint32_t seconds)
{
    m_typingDeadline = nowSeconds() + seconds;
    open(true);
    if (sendTypingIfDue()) startTimer();
}

bool AChat::sendTypingIfDue()
{
    if (!isOpen()) return false;
    const uint32_t now = nowSeconds();
    if (now < m_typingDeadline && now + 1 >= m_typingAnnounced) {
        const uint32_t seconds = m_typingDeadline - now;
        m_opened->sendNotification(ChatNotificationText::typing(seconds), false, 0);
        m_typingAnnounced = m_typingDeadline;
        LOG_DBG("ZAZ::UI::AChat[%p] sent typing notification (%u sec)", static_cast<void*>(this), seconds);
    }
    return m_typingAnnounced < m_typingDeadline;
}

void AChat::startTimer()
{
    if (!m_netClient) return;
    if (!m_timer) m_timer = RefObj::Ptr<Timer>::adopt(new Timer(m_netClient.get(), this));
    if (m_timer->isActive()) return;
    LOG_DBG("ZAZ::UI::AChat[%p] timer started", static_cast<void*>(this));
    m_timer->start(kTimerMs);
}

bool AChat::onTimerTick()
{
    bool keep = sendTypingIfDue();
    const uint32_t now = nowSeconds();
    for (AMember* m = m_membersHead; m; m = m->next) {
        if (m->isTyping()) {
            if (m->stopTypingIfExpired(now))
                onMemberTyping(m);
            else
                keep = true;
        }
        for (size_t i = 0; i < m->uploads().size();) {
            const AMember::UploadInfo& upload = m->uploads()[i];
            if (upload.expiry > now) {
                keep = true;
                ++i;
                continue;
            }
            AMember::UploadInfo expired = upload;
            expired.status = AMember::UploadInfo::Expired;
            m->removeUpload(i);
            onMemberUpload(m, expired);
        }
    }
    if (!keep) LOG_DBG("ZAZ::UI::AChat[%p] timer stoped", static_cast<void*>(this));
    return keep;
}

void AChat::onLiveMessage(AMessage* message)
{
    if (!message || (message->flags & AMessage::GuestSender)) return;
    AMember* member = findMember(message->sender);
    if (!member) {
        LOG_WRN("ZAZ::UI::AChat[%p] memember %llu not found for live message", static_cast<void*>(this),
                ull(message->sender));
        return;
    }
    if (member->isTyping()) {
        member->typingDeadline = 0;
        onMemberTyping(member);
    }
}

void AChat::notifyNewMessage(AMessage* message, bool loaded)
{
    if (!loaded) onLiveMessage(message);
    onMessageAdded(message, loaded);
    m_messages.refreshMRS();
}

// --- Notifications

void AChat::onNotification(const ZAZ::ChatNotification& notification)
{
    const uint64_t currentCall = m_call ? m_call->inviteId() : 0;
    const ChatNotificationText notice = ChatNotificationText::read(Utils::StrSlice(notification.text), currentCall);
    const uint64_t sender = notification.senderId;
    const bool own = notification.own;
    switch (notice.kind) {
    case ChatNotificationText::Kind::Typing: {
        if (own) return;
        AMember* member = findMember(sender);
        if (!member) {
            LOG_WRN("ZAZ::UI::AChat[%p] ignore typing notification from not a memember %llu", static_cast<void*>(this),
                    ull(sender));
            return;
        }
        if (member->setTyping(nowSeconds() + notice.timeout)) {
            onMemberTyping(member);
            startTimer();
        }
        return;
    }
    case ChatNotificationText::Kind::Upload: {
        if (own) return;
        AMember* member = findMember(sender);
        if (!member) {
            LOG_WRN("ZAZ::UI::AChat[%p] ignore upload notification from not a memember %llu", static_cast<void*>(this),
                    ull(sender));
            return;
        }
        AMember::UploadInfo status;
        status.read(notice, nowSeconds());
        if (status.status == AMember::UploadInfo::Unknown || !member->updateUpload(status)) return;
        onMemberUpload(member, status);
        if (status.status == AMember::UploadInfo::Pending) startTimer();
        return;
    }
    case ChatNotificationText::Kind::CallState:
        if (!m_call || notice.callId != m_call->inviteId()) return;
        onMemberCallState(sender, notice.state);
        if (own) applyOwnCallState(notice.state);
        return;
    case ChatNotificationText::Kind::MsgEmoji: {
        AMessage* message = m_messages.history().findByTS(notice.messageTs);
        if (!message) {
            LOG_DBG("ZAZ::UI message %llu not found for set emoji", ull(notice.messageTs));
            return;
        }
        if (message->setEmoji(sender, notice.code)) onMessageChanged(message, 1);
        return;
    }
    case ChatNotificationText::Kind::TransferCall: onTransferNotice(notice, own); return;
    case ChatNotificationText::Kind::None: return;
    }
}

void AChat::onTransferNotice(const ChatNotificationText& notice, bool own)
{
    const uint64_t have = m_call ? m_call->inviteId() : 0;
    if (!m_call || notice.callId != have) {
        LOG_WRN("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " ignore transfer call for call %llu have %llu",
                static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat), ull(notice.callId), ull(have));
        return;
    }
    // Only another device of the own user takes the call over; other senders cannot move it.
    if (!own) {
        LOG_WRN("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " ignore transfer call %llu from another user",
                static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat), ull(notice.callId));
        return;
    }
    if (m_netClient && notice.target == m_netClient->instanceId()) {
        LOG_DBG("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " ignore transfer call %llu for this device",
                static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat), ull(notice.callId));
        return;
    }
    LOG_INF("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " accept transfer call %llu to device [%s]", static_cast<void*>(this),
            ZAZ_CHAT_ARGS(m_chat), ull(notice.callId), notice.target.c_str());
    RefObj::Ptr<MRXCallInfo> call(m_call);
    setCallState(ZAZ::ConfInvite::Leave);
    setSessionAttr(std::string());
    if (m_call) callUpdated(m_call.get());
}

void AChat::sendNotification(const std::string& text)
{
    if (isOpen()) {
        m_opened->sendNotification(text, false, 0);
    } else if (m_netClient && m_netClient->ready()) {
        queueAction(new SendNotificationAction(this, text, false));
    } else {
        LOG_WRN("ZAZ::UI::AChat[%p] drop notification [%s]", static_cast<void*>(this), Log::textSize(text).c_str());
    }
}

// --- Calls

void AChat::onConfInvite(ZAZ::ConfInvite* invite)
{
    if (!invite) return;
    const ZAZ::ChatID& baseId = invite->referencedChat;
    LOG_DBG("ZAZ::UI::AChat[%p] process conf invite %llu : %llu, base chat:" ZAZ_CHATID_FMT, static_cast<void*>(this),
            ull(invite->confValueOne), ull(invite->confValueTwo), ZAZ_CHATID_ARGS(baseId));
    AChat* base = nullptr;
    if (!baseId.isZero()) {
        BaseChatsList* list = ownerList();
        base = list ? list->findChat(ZAZ::UserChatID(baseId, m_chat.user)) : nullptr;
        if (!base) LOG_DBG("ZAZ::UI base chat " ZAZ_CHATID_FMT " not found for conf invite", ZAZ_CHATID_ARGS(baseId));
    }
    const bool cancel = invite->stateMark;
    if (m_call) {
        const bool wasActive = m_call->isActive();
        if (m_call->update(invite)) {
            if (cancel) {
                RefObj::Ptr<MRXCallInfo> call = std::move(m_call);
                if (wasActive) {
                    LOG_EVT("ZAZ::UI::AChat[%p] call %llu finished", static_cast<void*>(this), ull(call->inviteId()));
                    callFinished(call.get());
                }
                return;
            }
            m_call->setActive(invite->value != 0);
            if (wasActive) {
                LOG_EVT("ZAZ::UI::AChat[%p] call %llu updated", static_cast<void*>(this), ull(m_call->inviteId()));
                callUpdated(m_call.get());
            } else {
                LOG_EVT("ZAZ::UI::AChat[%p] call %llu started", static_cast<void*>(this), ull(m_call->inviteId()));
                callStarted(m_call.get(), base ? base->chatId().chatId : ZAZ::ChatID());
            }
            m_call->updateUserCallState(this);
            return;
        }
        if (cancel) {
            LOG_WRN("ZAZ::UI::AChat ignore call cancel (%llu vs %llu)", ull(m_call->inviteId()),
                    ull(invite->confValueOne));
            return;
        }
        LOG_WRN("ZAZ::UI::AChat replace call %llu to %llu", ull(m_call->inviteId()), ull(invite->confValueOne));
        m_call = nullptr;
    } else if (cancel) {
        LOG_WRN("ZAZ::UI::AChat receive unknown cancel call %llu", ull(invite->confValueOne));
        return;
    }
    m_call = RefObj::Ptr<MRXCallInfo>::adopt(createCallInfo(invite));
    bindCall(m_call.get());
    m_call->setActive(invite->value != 0);
    if (const uint64_t stamp = m_call->messageId()) {
        AMessage* message = m_messages.history().findByTS(stamp);
        if (!message) {
            LOG_WRN("ZAZ::UI Chat message %u.%u NOT found for call", hi(stamp), lo(stamp));
        } else if (!message->userData.empty()) {
            LOG_DBG("ZAZ::UI Chat message %u.%u found for call", hi(stamp), lo(stamp));
            m_call->applyMUDText(this, Utils::StrSlice(message->userData));
        } else {
            LOG_DBG("ZAZ::UI Chat message %u.%u found for call but user data is empty", hi(stamp), lo(stamp));
        }
    }
    if (base) {
        if (MRXCallInfo* baseCall = base->call()) {
            LOG_DBG("ZAZ::UI sync user call state with base chat " ZAZ_CHATID_FMT, ZAZ_CHATID_ARGS(baseId));
            m_call->callState = baseCall->callState;
            m_call->updateUserCallState(this);
        } else {
            LOG_DBG("ZAZ::UI base chat " ZAZ_CHATID_FMT " not have a call", ZAZ_CHATID_ARGS(baseId));
        }
    }
    LOG_EVT("ZAZ::UI::AChat[%p] call %llu started", static_cast<void*>(this), ull(m_call->inviteId()));
    callStarted(m_call.get(), base ? base->chatId().chatId : ZAZ::ChatID());
}

void AChat::applyOwnCallState(uint32_t state)
{
    // Another device's state is announced here, not taken as this device's own call state: a call
    // joined elsewhere must not count as joined on this device.
    if (m_call) m_call->applyMUD(this, state);
}

void AChat::bindCall(MRXCallInfo* call)
{
    call->setMUDSender([](AChat* chat, uint64_t messageId, const std::string& text) {
        if (chat) chat->setMsgMUD(messageId, text);
    });
    call->setPlugin(m_netClient ? m_netClient->phoneCallPlugin() : nullptr);
}

void AChat::callStarted(MRXCallInfo* call, const ZAZ::ChatID& baseChat)
{
    onCallStarted(call, baseChat);
    if (PhoneCallPlugin* plugin = m_netClient ? m_netClient->phoneCallPlugin() : nullptr)
        plugin->onChatCallStarted(this, call);
}

void AChat::callUpdated(MRXCallInfo* call)
{
    onCallUpdated(call);
    if (PhoneCallPlugin* plugin = m_netClient ? m_netClient->phoneCallPlugin() : nullptr)
        plugin->onChatCallChanged(this, call);
}

void AChat::callFinished(MRXCallInfo* call)
{
    onCallFinished(call);
    if (PhoneCallPlugin* plugin = m_netClient ? m_netClient->phoneCallPlugin() : nullptr)
        plugin->onChatCallEnded(this, call);
}

void AChat::dropCall()
{
    if (!m_call) return;
    RefObj::Ptr<MRXCallInfo> call = std::move(m_call);
    callFinished(call.get());
}

void AChat::setCall(MRXCallInfo* call)
{
    if (m_call)
        LOG_EVT("ZAZ::UI::AChat[%p] replace call %p to %p", static_cast<void*>(this), static_cast<void*>(m_call.get()),
                static_cast<void*>(call));
    else
        LOG_EVT("ZAZ::UI::AChat[%p] assign call %p", static_cast<void*>(this), static_cast<void*>(call));
    m_call.reset(call);
    if (m_call) open(true);
}

MRXCallInfo* AChat::startCall(MRXCallInfo* call)
{
    if (m_startCallAction) {
        LOG_PNC("ZAZ::UI::AChat[%p] already have start call action %p", static_cast<void*>(this),
                static_cast<void*>(m_startCallAction));
        return nullptr;
    }
    RefObj::Ptr<MRXCallInfo> held(call);
    if (held) bindCall(held.get());
    if (!held) {
        auto invite = makeRef<ZAZ::ConfInvite>();
        if (m_netClient) m_netClient->newUUID(invite->textOne);
        invite->key = m_chat;
        LOG_DBG("ZAZ::UI::AChat generate call UUID [%s]", invite->textOne.c_str());
        held = RefObj::Ptr<MRXCallInfo>::adopt(createCallInfo(invite.get()));
        bindCall(held.get());
    }
    auto* action = new StartCallAction(this, held.get());
    m_startCallAction = action;
    queueAction(action);
    return held.get();
}

void AChat::transferCall()
{
    setCallState(ZAZ::ConfInvite::Joined);
    if (m_call) queueAction(new TransferCallAction(this, m_call.get()));
}

void AChat::setCallState(uint32_t state)
{
    if (!m_call) {
        LOG_PNC("ZAZ::UI::AChat cant setCallState - call not found");
        return;
    }
    LOG_DBG("ZAZ::UI::AChat[%p] set call state to %i (prev: %i)", static_cast<void*>(this), static_cast<int32_t>(state),
            m_call->callState);
    sendNotification(ChatNotificationText::callState(m_call->inviteId(), state));
    if (ownerReady()) {
        // A new action remembers the state synced so far; the queued one takes the new state up
        // when it runs or its request returns (sending again now could start the call twice).
        auto* action = static_cast<SyncCallAction*>(m_syncCallAction);
        const bool created = action == nullptr;
        if (created) {
            action = new SyncCallAction(this, m_call.get());
            m_syncCallAction = action;
        }
        action->setCallState(state);
        if (created) queueAction(action);
        m_call->updateUserCallState(this);
        return;
    }
    m_call->callState = static_cast<int32_t>(state);
    if (state != ZAZ::ConfInvite::Joined) dropCall();
}

void AChat::setSessionAttr(const std::string& text)
{
    if (text == m_sessionAttr) return;
    m_sessionAttr = text;
    if (isOpen()) m_opened->sendSessionAttr(m_sessionAttr);
}

} // namespace ZAZ::UI
