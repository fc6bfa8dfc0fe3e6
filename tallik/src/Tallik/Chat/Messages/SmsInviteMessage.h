#pragma once
// Tallik::Chat::Messages::SmsInviteMessage: the item of an SMS invitation, outside sender groups. Until its own view lands it
// shows the message's display text as a centred notice.
#include "Tallik/Chat/Messages/UIMessage.h"

#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

class SmsInviteMessage : public UIMessage {
public:
    using UIMessage::UIMessage;
    std::unique_ptr<Elements::Element> createWidget() override { return buildNotice(message->displayText()); }
};

} // namespace Tallik::Chat::Messages
