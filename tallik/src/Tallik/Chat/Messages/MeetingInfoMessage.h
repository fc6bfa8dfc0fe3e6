#pragma once
// Tallik::Chat::Messages::MeetingInfoMessage: the bubble item of a meeting's information. Until its own view lands it shows the
// message's display text in the bubble.
#include "Tallik/Chat/Messages/GroupMessage.h"

namespace Tallik::Chat::Messages {

class MeetingInfoMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override { return displayTextContent(); }
};

} // namespace Tallik::Chat::Messages
