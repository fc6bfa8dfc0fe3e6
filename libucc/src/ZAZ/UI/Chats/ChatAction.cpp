/*
 * Runs a queued change against the open chat and takes it out of the queue when it is done.
 * execIfOpen starts it, trackReply routes the server's reply to its handler, and finish or
 * endTracked removes it from the chat. A null m_chat means detached, and these steps then do
 * nothing.
 */
#include "ZAZ/UI/Chats/ChatAction.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/GroupChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Session/F1RequestTracker.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/RequestTrackersMap.h"

namespace ZAZ::UI {

ChatAction::ChatAction(AChat* chat, const char* name) noexcept : m_name(name), m_chat(chat)
{
    LOG_DBG("ZAZ::UI::%s[%p]::ChatAction()", m_name, static_cast<void*>(this));
}

ChatAction::~ChatAction()
{
    LOG_DBG("ZAZ::UI::%s[%p]::~ChatAction()", m_name, static_cast<void*>(this));
}

void ChatAction::detach()
{
    m_chat = nullptr;
}

bool ChatAction::rearm()
{
    // Without clearing the mark, the action would still count as started after a disconnect.
    started = false;
    return true;
}

void ChatAction::setChat(AChat* chat)
{
    m_chat = chat;
}

bool ChatAction::approveByHistory(const AMessage&)
{
    return false;
}

void ChatAction::finish()
{
    if (!m_chat) return;
    NetClient* netClient = m_chat->netClient();
    AClient* client = netClient ? netClient->client() : nullptr;
    if (!client) {
        // No client to post through: the chat is gone with it, or a detached chat ends the action now.
        m_chat->removeAction(this);
        return;
    }
    NetClient::Ptr held(netClient);
    Ptr self(this);
    // The posted step runs after finish has returned, so it holds the client and the action
    // itself.
    client->postToUISync([held, self] { self->completeOnUI(*held); });
}

void ChatAction::completeOnUI(NetClient& netClient)
{
    // Checked again, since the client or the chat may have gone between the post and this call.
    if (!netClient.client() || !m_chat) return;
    m_chat->removeAction(this);
}

void ChatAction::execIfOpen()
{
    if (!m_chat || !m_chat->isOpen()) return;
    // Set before exec, so code called from there already sees the action as started.
    started = true;
    exec(*m_chat->openedChat());
}

void ChatAction::trackReply(uint32_t cookie, std::function<void(ZAZ::ProgressStatus&)> handler)
{
    NetClient* netClient = m_chat ? m_chat->netClient() : nullptr;
    // Cookie 0 gets no tracker, and the handler is then never called.
    if (cookie == 0 || !netClient) return;
    netClient->requestTrackers().add(new F1RequestTracker(cookie, std::move(handler)));
}

ZAZ::GroupChat* ChatAction::asGroup(ZAZ::BaseChat& chat) const
{
    auto* group = dynamic_cast<ZAZ::GroupChat*>(&chat);
    if (!group) LOG_PNC("ZAZ::UI::%s[%p] needs a group chat", m_name, static_cast<const void*>(this));
    return group;
}

bool ChatAction::succeeded(const ZAZ::ProgressStatus& result, const char* failText)
{
    if (result.code == ZAZ::ProgressStatus::Ok) return true;
    LOG_PNC("%s, error %u: %s", failText, result.errorCode, result.text.c_str());
    return false;
}

void ChatAction::endTracked(const ZAZ::ProgressStatus& result, const char* failText)
{
    if (!m_chat) return;
    // Called for its log line; the outcome does not change the removal.
    succeeded(result, failText);
    m_chat->removeAction(this);
}

} // namespace ZAZ::UI
