#include "ZAZ/UI/Chats/EditMessageRequest.h"

#include "ZAZ/UI/Chats/AMessage.h"

namespace ZAZ::UI {

EditMessageRequest::EditMessageRequest(AMessage* message) : message(message)
{
    if (!message) return;
    text = message->text;
    mentions = message->mentions;
    appMeta = message->appMeta;
}

EditMessageRequest::~EditMessageRequest() = default;

} // namespace ZAZ::UI
