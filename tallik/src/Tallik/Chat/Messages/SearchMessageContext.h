#pragma once
// Tallik::Chat::Messages::SearchMessageContext: the context of search results: the chat, no
// scrolling, and items that never act on the chat (inert links, no hover buttons, no read
// information, no edit, reply, delete or error entries).
#include "Tallik/Chat/Messages/MessageContextWithChat.h"

namespace Tallik::Chat::Messages {

class SearchMessageContext : public MessageContextWithChat {
public:
    explicit SearchMessageContext(std::shared_ptr<TKD::Zaz::ZazChat> chat) : MessageContextWithChat(std::move(chat)) {}
    bool isSearch() const override { return true; }
};

} // namespace Tallik::Chat::Messages
