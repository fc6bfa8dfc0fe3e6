/*
 * Answers questions about an item's chat and passes its forward and reply requests on. A null chat
 * is accepted throughout: the ids become 0 and isSMS() false.
 */
#include "Tallik/Chat/Messages/MessageContextWithChat.h"

#include "Tallik/Chat/Messages/MessageActions.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

MessageContextWithChat::MessageContextWithChat(std::shared_ptr<TKD::Zaz::ZazChat> c, ScrollToMsg scroll)
    : MessageContext(std::move(scroll)), chat(std::move(c))
{}

uint64_t MessageContextWithChat::myUID() const
{
    return chat ? chat->myUID() : 0;
}
uint64_t MessageContextWithChat::peerUID() const
{
    return chat ? chat->peerUID() : 0;
}
bool MessageContextWithChat::isSMS() const
{
    return chat && chat->isSMS();
}

void MessageContextWithChat::forwardMessage(const std::shared_ptr<TKD::Zaz::ZazMessage>& message) const
{
    if (!message) return;
    TKD::UiContext& ctx = message->context();
    // Done before the hand-over and whether or not a dialog slot is filled.
    ctx.gc.addMessage(message);
    // The chat is passed on unchecked, so the slot can receive null.
    if (auto& show = ctx.single<MessageActions>().showForwardDialog) show(message, chat);
}

void MessageContextWithChat::replayToMessage(const std::shared_ptr<TKD::Zaz::ZazMessage>& message) const
{
    if (!message) return;
    message->context().gc.addMessage(message);
    // Without a chat the request ends here, though the message has already been added to gc.
    if (chat) chat->requestMessageReplay(message);
}

} // namespace Tallik::Chat::Messages
