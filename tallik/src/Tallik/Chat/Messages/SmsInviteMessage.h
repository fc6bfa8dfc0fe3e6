#pragma once
// Tallik::Chat::Messages::SmsInviteMessage: the notice of an SMS invitation to the service:
// "Invitation to Tallik was sent " and the message's local time.
#include "Tallik/Chat/Messages/UIMessage.h"

namespace Tallik::Chat::Messages {

class SmsInviteMessage : public UIMessage {
public:
    using UIMessage::UIMessage;
    std::unique_ptr<Elements::Element> createWidget() override;
    QString text() const;
};

} // namespace Tallik::Chat::Messages
