/*
 * Fills the quote and forward parts of a message request, replacing the message held before.
 */
#include "ZAZ/UI/Chats/SendMessageRequest.h"

#include "ZAZ/UI/Chats/AMessage.h"

namespace ZAZ::UI {

SendMessageRequest::SendMessageRequest() = default;

SendMessageRequest::~SendMessageRequest() = default;

void SendMessageRequest::setQuoted(AMessage* message, const std::string& text)
{
    quoted.reset(message);
    // With empty text and no message the quote text becomes empty.
    quoteText = text.empty() && message ? message->text : text;
}

void SendMessageRequest::setForwarded(AMessage* message, const ZAZ::ChatID& sourceChat)
{
    forwarded.reset(message);
    forwardedFrom = sourceChat;
}

} // namespace ZAZ::UI
