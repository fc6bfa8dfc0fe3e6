#pragma once
// Tallik::Chat::Messages::CallMessage: the notice of a call: the status's first word in semibold,
// its second word and the duration text in regular grey, centred, with 8 px above and below.
#include "Tallik/Chat/Messages/UIMessage.h"

#include <vector>

namespace Tallik::Chat::Messages {

class CallMessage : public UIMessage {
public:
    using UIMessage::UIMessage;
    std::unique_ptr<Elements::Element> createWidget() override;
    // The spans as drawn: first word, "  " + second word (when there is one), " " + duration
    // (when not empty).
    std::vector<QString> spans() const;
};

} // namespace Tallik::Chat::Messages
