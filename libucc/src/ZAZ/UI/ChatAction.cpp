/*
 * Gives a chat action its base behaviour: a name, a link to its chat that can be cleared or
 * replaced, and steps that do nothing or return a fixed answer.
 */
#include "ZAZ/UI/ChatAction.h"

#include "ZAZ/UI/AChat.h"
#include "ZAZ/UI/AMessage.h"

namespace ZAZ::UI {

ChatAction::ChatAction(const char* name, AChat* chat) noexcept : m_name(name), m_chat(chat) {}

ChatAction::~ChatAction() = default;

void ChatAction::detach()
{
    m_chat = nullptr;
}

bool ChatAction::rearm()
{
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

void ChatAction::finish() {}
void ChatAction::completeOnUI(NetClient&) {}
void ChatAction::execIfOpen() {}

} // namespace ZAZ::UI
