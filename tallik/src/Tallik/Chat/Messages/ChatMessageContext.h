#pragma once
// Tallik::Chat::Messages::ChatMessageContext: the context of a chat history's items, made once by
// the chat history model with its scroll-to-message operation.
#include "Tallik/Chat/Messages/MessageContextWithChat.h"

namespace Tallik::Chat::Messages {

class ChatMessageContext : public MessageContextWithChat {
public:
    ChatMessageContext(std::shared_ptr<TKD::Zaz::ZazChat> chat, ScrollToMsg scroll)
        : MessageContextWithChat(std::move(chat), std::move(scroll))
    {}
};

} // namespace Tallik::Chat::Messages
