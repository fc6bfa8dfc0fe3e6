#include "ZAZ/UI/Calls/StartCallAction.h"

#include "Log/Log.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/PhoneCallPlugin.h"

namespace ZAZ::UI {

StartCallAction::StartCallAction(AChat* chat, MRXCallInfo* call) : ChatAction(chat, "StartCallAction"), call(call) {}

StartCallAction::~StartCallAction() = default;

RefObj::Ptr<ZAZ::ConfInvite> StartCallAction::inviteCopy(const AChat& chat, const MRXCallInfo& call, bool withCallId)
{
    auto out = RefObj::Ptr<ZAZ::ConfInvite>::adopt(call.invite() ? new ZAZ::ConfInvite(*call.invite())
                                                                 : new ZAZ::ConfInvite());
    out->key = chat.chatId();
    if (!withCallId) out->value = 0;
    return out;
}

uint64_t StartCallAction::callIdOf(const ZAZ::ProgressStatus& result) noexcept
{
    return result.objectId.first;
}

void StartCallAction::exec(ZAZ::BaseChat& chat)
{
    if (!m_chat || !call) return;
    const uint32_t cookie = chat.sendConfInvite(*inviteCopy(*m_chat, *call, true));
    track(cookie, &StartCallAction::onProgress);
    LOG_DBG("ZAZ::UI::AChat[%p] start call request %u posted", static_cast<void*>(m_chat), cookie);
}

void StartCallAction::detach()
{
    ChatAction::detach();
}

void StartCallAction::onProgress(ZAZ::ProgressStatus& result)
{
    AChat* chat = m_chat;
    if (!chat || !call) return;
    if (result.code == ZAZ::ProgressStatus::Ok) {
        const uint64_t id = callIdOf(result);
        LOG_DBG("ZAZ::UI::AChat[%p] start call accepted (%llu)", static_cast<void*>(chat),
                static_cast<unsigned long long>(id));
        if (ZAZ::ConfInvite* invite = call->invite()) invite->value = id;
        call->callState = ZAZ::ConfInvite::Joined;
        chat->setCall(call.get());
    } else {
        chat->onStartCallFailed(call.get(), result.errorCode, result.text);
        NetClient* netClient = chat->netClient();
        if (PhoneCallPlugin* plugin = netClient ? netClient->phoneCallPlugin() : nullptr)
            plugin->onChatStartFailed(chat);
    }
    chat->removeAction(this);
}

} // namespace ZAZ::UI
