#include "ZAZ/UI/Calls/TransferCallAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/ChatNotificationText.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

TransferCallAction::TransferCallAction(AChat* chat, MRXCallInfo* call) : ChatAction(chat, "TransferCallAction")
{
    if (call) callId = call->inviteCallId();
}

TransferCallAction::~TransferCallAction() = default;

void TransferCallAction::exec(ZAZ::BaseChat& chat)
{
    if (m_chat) {
        NetClient* netClient = m_chat->netClient();
        chat.sendNotification(ChatNotificationText::transferCall(callId,
                                                                 netClient ? netClient->instanceId() : std::string()),
                              false, m_chat->chatId().user);
    }
    finish();
}

bool TransferCallAction::rearm()
{
    return false;
}

} // namespace ZAZ::UI
