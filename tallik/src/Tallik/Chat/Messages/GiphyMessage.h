#pragma once
// Tallik::Chat::Messages::GiphyMessage: the bubble item of an animated picture. Until its own view lands it shows the
// message's display text in the bubble.
#include "Tallik/Chat/Messages/GroupMessage.h"

namespace Tallik::Chat::Messages {

class GiphyMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override { return displayTextContent(); }
};

} // namespace Tallik::Chat::Messages
