/*
 * Carries chat call commands to the UI side and reports failed starts back. Each command goes
 * through postChatCallStep, which posts to IO first and from there to the UI queue, where the
 * matching ui_ method finds the chat and changes its call. A start that fails travels the other
 * way, through IO to the main resolver's call manager, identified by the number given to
 * startChatCall.
 */
#include "ZAZ/UI/Session/NetClient.h"

#include "Log/Log.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Calls/NetPCM.h"
#include "ZAZ/UI/Calls/PhoneCallPlugin.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <utility>

namespace ZAZ::UI {

void NetClient::postChatCallStep(Callable step)
{
    Ptr self(this);
    // The lambda is mutable so that step can really be moved on; in a const closure std::move
    // would only copy it. Liveness is tested on IO, so a client closed in the meantime drops the
    // step.
    postToIO([self, step = std::move(step)]() mutable {
        if (self->isAlive()) self->postToUI2(0, std::move(step));
    });
}

void NetClient::acceptChatCall(const ZAZ::UserChatID& chat, bool transfer)
{
    Ptr self(this);
    postChatCallStep([self, chat, transfer] { self->ui_acceptChatCall(chat, transfer); });
}

void NetClient::hungupChatCall(const ZAZ::UserChatID& chat)
{
    Ptr self(this);
    postChatCallStep([self, chat] { self->ui_hungupChatCall(chat); });
}

void NetClient::startChatCall(uint32_t number, const ZAZ::UserChatID& chat)
{
    Ptr self(this);
    postChatCallStep([self, number, chat] { self->ui_startChatCall(number, chat); });
}

void NetClient::startChatCallFailed(uint32_t number)
{
    Ptr self(this);
    postToIO([self, number] {
        if (!self->isAlive()) return;
        if (Resolver* main = self->mainResolver()) main->pcm().startFailed(number);
    });
}

void NetClient::ui_reportChatCall(AChat* chat)
{
    // A chat without a call gives the plug-in nothing to report, so this can be called after any
    // state change.
    if (m_plugin && chat->call()) m_plugin->onChatCallChanged(chat, chat->call());
}

void NetClient::ui_acceptChatCall(const ZAZ::UserChatID& chat, bool transfer)
{
    AClient* c = client();
    AChat* found = c ? c->needChat(chat) : nullptr;
    if (!found) {
        LOG_PNC("ZAZ::UI:: fail get chat " ZAZ_CHAT_FMT " for accept call", ZAZ_CHAT_ARGS(chat));
        return;
    }
    if (transfer)
        found->transferCall();
    else
        found->setCallState(ZAZ::ConfInvite::Joined);
    // Reporting comes last so that the plug-in sees the state just set.
    ui_reportChatCall(found);
}

void NetClient::ui_hungupChatCall(const ZAZ::UserChatID& chat)
{
    AClient* c = client();
    AChat* found = c ? c->needChat(chat) : nullptr;
    if (!found) {
        LOG_PNC("ZAZ::UI:: fail get chat " ZAZ_CHAT_FMT " for hungup call", ZAZ_CHAT_ARGS(chat));
        return;
    }
    found->setCallState(ZAZ::ConfInvite::Leave);
    found->setSessionAttr({});
    ui_reportChatCall(found);
}

void NetClient::ui_startChatCall(uint32_t number, const ZAZ::UserChatID& chat)
{
    AClient* c = client();
    AChat* found = c ? c->needChat(chat) : nullptr;
    if (!found) {
        LOG_PNC("ZAZ::UI:: fail get chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(chat));
        startChatCallFailed(number);
        return;
    }
    // A call already in the chat is joined instead of started a second time. The number is not
    // used on this path, as it only serves to report a failed start.
    if (found->call()) {
        LOG_INF("SPC:: Join to call in chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(chat));
        found->setCallState(ZAZ::ConfInvite::Joined);
        return;
    }
    LOG_INF("SPC:: Start call in chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(chat));
    if (!found->startCall(nullptr)) {
        LOG_PNC("SPC: Fail start call in chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(chat));
        startChatCallFailed(number);
    }
}

} // namespace ZAZ::UI
