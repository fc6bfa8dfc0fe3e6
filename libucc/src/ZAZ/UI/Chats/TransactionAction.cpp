/*
 * Sends a message whose attachments may still be uploading, and sends it again until the service
 * has the final meta. exec sends the current state and remembers which metas went out; onProgress
 * compares them with the message and either ends the action, waits for commit or restarts.
 * setUploadMeta supplies the fallback meta and commit clears it, so an empty m_pendingMeta means
 * that no upload is awaited. With m_notifyUploads set, nothing is sent while a fallback meta
 * remains.
 */
#include "ZAZ/UI/Chats/TransactionAction.h"

#include "Log/Log.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/AMetaMessage.h"
#include "ZAZ/UI/Chats/ChatNotificationText.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <utility>

namespace ZAZ::UI {

TransactionAction::TransactionAction(AChat* chat, AMessage* message, bool notifyUploads)
    : ChatMessageAction(chat, "TransactionAction"), m_message(message), m_notifyUploads(notifyUploads)
{
    if (message) message->action = this;
    // Without a chat or a net client the uuid stays empty; it is used for the upload
    // notifications.
    if (NetClient* netClient = chat ? chat->netClient() : nullptr) netClient->newUUID(m_uuid);
}

TransactionAction::~TransactionAction()
{
    // A later action may have taken over the message, so the back pointer is cleared only if it
    // still names this one.
    if (m_message && m_message->action == this) m_message->action = nullptr;
}

void TransactionAction::exec(ZAZ::BaseChat& chat)
{
    if (!m_message || !m_chat) return;
    auto current = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage());
    auto fallback = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage());
    m_message->toChatMessage(*current);
    // The fallback is the message as it reads when the uploads never finish.
    std::string meta = std::exchange(m_message->meta, m_pendingMeta);
    // toChatMessage reads the message's own meta, so the pending one is swapped in for this call.
    // With meta A and pending meta B, current carries A, fallback carries B, and the message has A
    // again afterwards.
    m_message->toChatMessage(*fallback);
    m_message->meta = std::move(meta);

    uint32_t cookie = 0;
    m_sentText = m_message->text;
    if (m_notifyUploads) {
        if (!m_pendingMeta.empty()) {
            LOG_DBG("ZAZ:: skip action for not completed transaction");
            // Returning before m_sentMeta is set leaves it empty, which lets commit start the
            // action again.
            m_chat->startTyping(10);
            return;
        }
        m_sentMeta = m_message->meta;
        m_sentPendingMeta = m_pendingMeta;
        cookie = chat.sendMessage(*current);
    } else {
        m_sentMeta = m_message->meta;
        m_sentPendingMeta = m_pendingMeta;
        // A message not yet approved has no service time to refer to: it goes out plainly when no
        // upload is awaited, otherwise as a new transaction with id 0.
        if (m_message->isPending()) {
            if (m_pendingMeta.empty())
                cookie = chat.sendMessage(*current);
            else
                cookie = chat.sendTransaction(0, *current, *fallback, false);
        } else {
            // The approved message's sentTS names the transaction to update, and the last argument
            // turns true once no fallback meta is left.
            cookie = chat.sendTransaction(m_message->sentTS, *current, *fallback, m_pendingMeta.empty());
        }
    }
    track(cookie, &TransactionAction::onProgress);
}

void TransactionAction::onProgress(ZAZ::ProgressStatus& result)
{
    AChat* chat = m_chat;
    if (!chat || !m_message) return;
    if (result.code == ZAZ::ProgressStatus::Ok) {
        const uint64_t ts = result.timeStamp;
        m_message->editTS = ts;
        if (m_message->isPending()) {
            // The text as sent is kept, not the current one, which may have changed while the
            // reply was on its way.
            m_approvedText = m_sentText;
            chat->messages().approveMessage(m_message.get(), ts);
        } else {
            // An edit that only carries the upload's outcome is not a person's edit.
            if (m_sentText == m_approvedText) m_message->uploadTS = ts;
            showChange(*chat, m_message.get());
        }
        touchChat(*chat, ts);
    } else {
        LOG_PNC("ZAZ::UI::TransactionAction fail, error %u: %s", result.errorCode, result.text.c_str());
    }
    // Equal metas mean that the service was sent the latest state. If commit ran during the send,
    // m_pendingMeta is now empty but m_sentPendingMeta is not, so the test fails and the action
    // runs again with the final meta.
    if (m_sentMeta == m_message->meta && m_sentPendingMeta == m_pendingMeta) {
        // Cleared to tell commit that no send is under way.
        m_sentMeta.clear();
        if (!m_pendingMeta.empty()) return; // the commit sends again
        LOG_DBG("ZAZ::UI message transaction %p commited", static_cast<void*>(this));
        chat->removeAction(this);
        return;
    }
    LOG_DBG("ZAZ::UI transaction message incomplete, restart action ...");
    started = false;
    chat->runActionIfOpen(this);
}

bool TransactionAction::approveByHistory(const AMessage& received)
{
    // Matches a message received in the history with the one still pending, by text and by either
    // meta of the last send, as the service may hold the current or the fallback form. The action
    // stays queued after a match, because later uploads may still need a commit.
    if (!m_chat || !m_message || !m_message->isPending()) return false;
    if (received.text != m_message->text) return false;
    if (received.meta != m_sentMeta && received.meta != m_sentPendingMeta) return false;
    LOG_DBG("ZAZ::UI transaction message %u.%u approved by history", static_cast<uint32_t>(received.sentTS >> 32),
            static_cast<uint32_t>(received.sentTS));
    m_message->editTS = received.sentTS;
    m_approvedText = received.text;
    m_chat->messages().approveMessage(m_message.get(), received.sentTS);
    return true;
}

void TransactionAction::setText(const std::string& text)
{
    if (m_message) writeText(*m_message, text);
}

void TransactionAction::setMeta(const std::string& meta)
{
    if (m_message) writeMeta(*m_message, meta);
}

void TransactionAction::setAppMeta(const std::string& appMeta)
{
    if (m_message && appMeta != m_message->appMeta) m_message->appMeta = appMeta;
}

void TransactionAction::setAltText(const std::string& altText)
{
    if (m_message && altText != m_message->altText) m_message->altText = altText;
}

void TransactionAction::setMentions(const MessageMentions& mentions)
{
    if (m_message) m_message->mentions.assign(mentions.begin(), mentions.end());
}

void TransactionAction::setUploadMeta(const std::string& altText, const std::string& meta,
                                      const std::string& fallbackMeta)
{
    if (!m_message) return;
    // A message that already has a meta type keeps that type and its alt text; just the metas
    // below are replaced.
    if (m_message->metaType == AMetaMessage::None) {
        m_message->metaType = AMetaMessage::Attachment;
        m_message->altText = altText;
    }
    m_message->meta = meta;
    m_pendingMeta = fallbackMeta;
}

void TransactionAction::commit(const std::string& finalMeta, bool allUploaded)
{
    AChat* chat = m_chat;
    if (!chat || !m_message) return;
    // The first commit wins, so a repeated call can't change the final meta or notify twice.
    if (m_committed) {
        LOG_DBG("Transaction already commited!");
        return;
    }
    m_committed = true;
    m_message->meta = finalMeta;
    m_pendingMeta.clear();
    showChange(*chat, m_message.get());
    if (m_notifyUploads) {
        // With notifications on, a failed upload ends the action here without sending the message.
        if (!allUploaded) {
            chat->sendNotification(ChatNotificationText::upload(m_uuid, false));
            LOG_FLT("ZAZ:: close failed transaction for chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(chat->chatId()));
            chat->removeAction(this);
            return;
        }
        chat->sendNotification(ChatNotificationText::upload(m_uuid, true));
    }
    // An empty m_sentMeta means that no send is awaiting its reply, so the action is started from
    // here. Otherwise onProgress finds the changed meta and restarts it.
    if (m_sentMeta.empty()) {
        started = false;
        chat->runActionIfOpen(this);
    }
}

} // namespace ZAZ::UI
