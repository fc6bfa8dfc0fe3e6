#include "ZAZ/UI/Calls/SyncCallAction.h"

#include "Log/Log.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/StartCallAction.h"

namespace ZAZ::UI {

namespace {

bool joined(uint32_t state)
{
    return state == ZAZ::ConfInvite::Joined;
}

} // namespace

SyncCallAction::SyncCallAction(AChat* chat, MRXCallInfo* call) : ChatAction(chat, "SyncCallAction"), call(call)
{
    if (call) syncedState = static_cast<uint32_t>(call->callState);
}

SyncCallAction::~SyncCallAction() = default;

void SyncCallAction::setCallState(uint32_t state)
{
    if (call) call->callState = static_cast<int32_t>(state);
}

void SyncCallAction::exec(ZAZ::BaseChat& chat)
{
    if (!m_chat || !call) return;
    const uint32_t state = static_cast<uint32_t>(call->callState);
    if (call->isActive()) {
        if (joined(syncedState) != joined(state)) {
            const auto id = static_cast<unsigned long long>(call->inviteCallId());
            if (joined(state)) {
                LOG_EVT("ZAZ::UI join to call %llu", id);
                chat.joinCall(call->inviteCallId());
            } else {
                LOG_EVT("ZAZ::UI leave call %llu", id);
                chat.leaveCall(call->inviteCallId());
            }
        }
        syncedState = state;
        NetClient* netClient = m_chat->netClient();
        AClient* client = netClient ? netClient->client() : nullptr;
        if (!client) {
            onSynced();
            return;
        }
        NetClient::Ptr held(netClient);
        RefObj::Ptr<SyncCallAction> self(this);
        client->postToUISync([held, self] {
            if (held->client()) self->onSynced();
        });
        return;
    }
    const uint32_t cookie = chat.sendConfInvite(*StartCallAction::inviteCopy(*m_chat, *call, false));
    track(cookie, &SyncCallAction::onStartProgress);
    LOG_DBG("ZAZ::UI::AChat[%p] start call request %u posted (sync mode)", static_cast<void*>(m_chat), cookie);
}

void SyncCallAction::detach()
{
    ChatAction::detach();
}

bool SyncCallAction::rearm()
{
    started = false;
    return call && joined(static_cast<uint32_t>(call->callState));
}

void SyncCallAction::runAgain()
{
    started = false;
    if (!m_chat || !m_chat->isOpen()) return;
    started = true;
    exec(*m_chat->openedChat());
}

void SyncCallAction::onSynced()
{
    if (!m_chat || !call) return;
    if (joined(syncedState) == joined(static_cast<uint32_t>(call->callState))) {
        m_chat->removeAction(this);
        return;
    }
    runAgain();
}

void SyncCallAction::onStartProgress(ZAZ::ProgressStatus& result)
{
    if (!m_chat || !call) return;
    if (result.code == ZAZ::ProgressStatus::Ok) {
        const uint64_t id = StartCallAction::callIdOf(result);
        LOG_DBG("ZAZ::UI::AChat[%p] start call accepted (%llu) (restart mode)", static_cast<void*>(m_chat),
                static_cast<unsigned long long>(id));
        if (ZAZ::ConfInvite* invite = call->invite()) invite->value = id;
        call->callState = ZAZ::ConfInvite::Joined;
    } else if (!call->isActive()) {
        LOG_PNC("ZAZ::UI::AChat[%p] start call fail %u: %s", static_cast<void*>(m_chat), result.errorCode,
                result.text.c_str());
        return;
    } else {
        LOG_DBG("ZAZ::UI::AChat[%p] call [%s] was started by someone else", static_cast<void*>(m_chat),
                call->name.c_str());
    }
    runAgain();
}

} // namespace ZAZ::UI
