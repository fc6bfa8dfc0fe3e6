/*
 * Applies received user data to the loaded message with the same time stamp, and to the chat's
 * current call if that call belongs to the message.
 */
#include "ZAZ/UI/Chats/MUDTask.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"

namespace ZAZ::UI {

void MUDTask::ui_exec4Chat(NetClient&, AChat& chat)
{
    if (!m_data) return;
    ChatMessagesManager& messages = chat.messages();
    if (AMessage* message = messages.history().findByTS(m_data->timeStamp)) {
        // A text equal to the stored one, such as one MUDAction has already set, causes no further
        // change notice.
        if (message->userData != m_data->text) {
            message->userData = m_data->text;
            message->refreshCallFlag();
            chat.onMessageChanged(message, 1);
            if (chat.hasFlag(AChat::Visible)) messages.updateMRS(0);
        }
    }
    // The call is looked up even when the message is not loaded or its text is unchanged.
    MRXCallInfo* call = chat.call();
    if (call && call->messageId() == m_data->timeStamp)
        call->applyMUDText(&chat, m_data->text);
    else
        LOG_DBG("ZAZ::UI::MUDTask call not found for message %llu", static_cast<unsigned long long>(m_data->timeStamp));
}

} // namespace ZAZ::UI
