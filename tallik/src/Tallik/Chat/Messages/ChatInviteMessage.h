#pragma once
// Tallik::Chat::Messages::ChatInviteMessage: the notice of a chat invitation: the peer's name and
// " invited to the chat"; when the invitation was not sent (its status is not "sent" or its
// status code is 400 or more) a red info icon before it opens "Message not sent".
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Widgets/Controls/PointerState.h"

namespace Tallik::Chat::Messages {

class ChatInviteMessage : public UIMessage {
public:
    using UIMessage::UIMessage;
    std::unique_ptr<Elements::Element> createWidget() override;
    bool isFailed() const;
    QString peerName() const;
    static void showFailure(TKD::UiContext& ctx);

    // The press state of the item's link, kept across rebuilds of its drawing.
    const std::shared_ptr<Widgets::PointerState> linkState = std::make_shared<Widgets::PointerState>();
};

} // namespace Tallik::Chat::Messages
