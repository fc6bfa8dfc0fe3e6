/*
 * Changes a message's user data locally in the constructor, then sends the same text to the server
 * from exec. The action leaves its chat once onProgress sees success.
 */
#include "ZAZ/UI/Chats/MUDAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"

namespace ZAZ::UI {

MUDAction::MUDAction(AChat* chat, uint64_t messageTS, const std::string& userData)
    : ChatAction(chat, "MUDAction"), messageTS(messageTS), userData(userData)
{
    // The change shows at once; the request follows when the chat is open.
    if (!chat) return;
    ChatMessagesManager& messages = chat->messages();
    AMessage* message = messages.history().findByTS(messageTS);
    // A message that is not in the loaded history has nothing to redraw; exec still sends the
    // change, since it needs only the time stamp and text.
    if (!message) return;
    message->userData = userData;
    message->refreshCallFlag();
    chat->onMessageChanged(message, 1);
    if (chat->hasFlag(AChat::Visible)) messages.updateMRS(0);
}

MUDAction::~MUDAction() = default;

void MUDAction::exec(ZAZ::BaseChat& chat)
{
    track(chat.sendMessageUserData(messageTS, userData), &MUDAction::onProgress);
}

void MUDAction::onProgress(ZAZ::ProgressStatus& result)
{
    if (!m_chat) return;
    if (succeeded(result, "ZAZ::UI::MUDAction fail")) m_chat->removeAction(this);
}

} // namespace ZAZ::UI
