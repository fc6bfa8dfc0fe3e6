#pragma once
// Tallik::Chat::Messages::MessageContextWithChat: the chat of an item and the chat operations an
// item offers (reply, forward). Thread: the UI thread of the chat's window.
#include "Tallik/Chat/Messages/MessageContext.h"

#include <memory>

namespace TKD::Zaz {
class ZazChat;
class ZazMessage;
}

namespace Tallik::Chat::Messages {

class MessageContextWithChat : public MessageContext {
public:
    MessageContextWithChat(std::shared_ptr<TKD::Zaz::ZazChat> chat, ScrollToMsg scroll = nullptr);

    uint64_t myUID() const;
    uint64_t peerUID() const;
    bool isSMS() const;
    // Search contexts never act on the chat.
    virtual bool isSearch() const { return false; }

    // Keeps the message's native object alive, then opens the forward dialog for it.
    void forwardMessage(const std::shared_ptr<TKD::Zaz::ZazMessage>& message) const;
    // Keeps the message's native object alive, then asks the chat's editor for a reply.
    void replayToMessage(const std::shared_ptr<TKD::Zaz::ZazMessage>& message) const;

    const std::shared_ptr<TKD::Zaz::ZazChat> chat;
};

} // namespace Tallik::Chat::Messages
