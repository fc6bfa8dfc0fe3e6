#pragma once
// Tallik::Chat::Messages::EmailMessage: the bubble item of an e-mail. Until its own view lands it shows the
// message's display text in the bubble.
#include "Tallik/Chat/Messages/GroupMessage.h"

namespace Tallik::Chat::Messages {

class EmailMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override { return displayTextContent(); }
};

} // namespace Tallik::Chat::Messages
