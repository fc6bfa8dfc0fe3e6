#pragma once
// Tallik::Chat::Messages::VoicemailMessage: the bubble item of a voicemail with its player and transcript. Until its own view lands it shows the
// message's display text in the bubble.
#include "Tallik/Chat/Messages/GroupMessage.h"

namespace Tallik::Chat::Messages {

class VoicemailMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override { return displayTextContent(); }
};

} // namespace Tallik::Chat::Messages
