#pragma once
// Tallik::Chat::Messages::SharedContactMessage: the bubble item of shared contacts (contact cards and telephone contacts). Until its own view lands it shows the
// message's display text in the bubble.
#include "Tallik/Chat/Messages/GroupMessage.h"

namespace Tallik::Chat::Messages {

class SharedContactMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override { return displayTextContent(); }
};

} // namespace Tallik::Chat::Messages
