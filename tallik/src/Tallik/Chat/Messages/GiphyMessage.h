#pragma once
// Tallik::Chat::Messages::GiphyMessage: the bubble item of an animated image: a GiphyWidget of the
// image id in the message's metadata.
#include "Tallik/Chat/Messages/GroupMessage.h"

namespace Tallik::Chat::Messages {

class GiphyMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override;
    // The image id of the metadata ("" without one).
    QString gifId() const;
};

} // namespace Tallik::Chat::Messages
