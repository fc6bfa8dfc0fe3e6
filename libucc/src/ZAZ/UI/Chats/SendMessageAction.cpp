/*
 * Sends a message and keeps the action alive until the content sent matches the message. exec()
 * records text and meta as they go out; the message may change while the request runs, so
 * onProgress() compares the two and starts the action again if they differ. A pending message can
 * be approved either by the reply or by approveByHistory(), which recognises it in received
 * history by the recorded content.
 */
#include "ZAZ/UI/Chats/SendMessageAction.h"

#include "Log/Log.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"

namespace ZAZ::UI {

SendMessageAction::SendMessageAction(AChat* chat, AMessage* message)
    : ChatMessageAction(chat, "SendMessageAction"), m_message(message)
{
    if (message) message->action = this;
}

SendMessageAction::~SendMessageAction()
{
    // Cleared only while it still points here, since another action made for the same message sets
    // the pointer to itself.
    if (m_message && m_message->action == this) m_message->action = nullptr;
}

void SendMessageAction::exec(ZAZ::BaseChat& chat)
{
    if (!m_message) return;
    // Recorded before the request starts, because the setters can change the message before the
    // reply comes.
    m_sentText = m_message->text;
    m_sentMeta = m_message->meta;
    auto out = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage());
    m_message->toChatMessage(*out);
    track(chat.sendMessage(*out), &SendMessageAction::onProgress);
}

void SendMessageAction::onProgress(ZAZ::ProgressStatus& result)
{
    AChat* chat = m_chat;
    if (!chat || !m_message) return;
    if (result.code != ZAZ::ProgressStatus::Ok) {
        // Kept pending and started: sent again after the next disconnect and reopen.
        LOG_PNC("ZAZ::UI::SendMessageAction fail, error %u: %s", result.errorCode, result.text.c_str());
        return;
    }
    const uint64_t ts = result.timeStamp;
    m_message->editTS = ts;
    touchChat(*chat, ts);
    if (m_message->isPending()) {
        chat->messages().approveMessage(m_message.get(), ts);
    } else {
        chat->messages().addEndCallMessage(m_message.get(), false);
        showChange(*chat, m_message.get());
    }
    // If helo was sent and the text became hello before the reply, the first send is still
    // approved above, but the comparison fails and the action runs again with hello.
    if (m_sentText == m_message->text && m_sentMeta == m_message->meta) {
        LOG_DBG("ZAZ::UI send/edit message completed");
        chat->removeAction(this);
        return;
    }
    LOG_DBG("ZAZ::UI send/edit message incomplete, restart action ...");
    // Reset first, so that the action counts as not started when it is run again.
    started = false;
    chat->runActionIfOpen(this);
}

bool SendMessageAction::approveByHistory(const AMessage& received)
{
    if (!m_chat || !m_message || !m_message->isPending()) return false;
    // Compared with what was sent, not with the message as it is now: after an edit in between,
    // the history still shows the earlier content. The action is not removed here.
    if (received.text != m_sentText || received.meta != m_sentMeta) return false;
    LOG_DBG("ZAZ::UI send message %u.%u approved by history", static_cast<uint32_t>(received.sentTS >> 32),
            static_cast<uint32_t>(received.sentTS));
    m_message->editTS = received.sentTS;
    m_chat->messages().approveMessage(m_message.get(), received.sentTS);
    return true;
}

void SendMessageAction::setText(const std::string& text)
{
    if (m_message) writeText(*m_message, text);
}

void SendMessageAction::setMeta(const std::string& meta)
{
    if (m_message) writeMeta(*m_message, meta);
}

void SendMessageAction::setAppMeta(const std::string& appMeta)
{
    if (m_message && appMeta != m_message->appMeta) m_message->appMeta = appMeta;
}

void SendMessageAction::setAltText(const std::string& altText)
{
    if (m_message && altText != m_message->altText) m_message->altText = altText;
}

void SendMessageAction::setMentions(const MessageMentions& mentions)
{
    if (m_message) m_message->mentions = mentions;
}

} // namespace ZAZ::UI
