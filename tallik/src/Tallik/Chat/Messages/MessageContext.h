#pragma once
// Tallik::Chat::Messages::MessageContext: how an item reaches the history it lives in: the
// scroll-to-message callback (target ts, asking ts; none where nothing scrolls) and the selection
// region its texts join.
#include <cstdint>
#include <functional>

namespace Tallik::Chat::History {
class ChatTextSelectionRegistrar;
}

namespace Tallik::Chat::Messages {

class MessageContext {
public:
    using ScrollToMsg = std::function<void(uint64_t targetTs, uint64_t askingTs)>;
    explicit MessageContext(ScrollToMsg scroll = nullptr) : scrollToMsg(std::move(scroll)) {}
    virtual ~MessageContext() = default;

    ScrollToMsg scrollToMsg;
    // The selection region of the history the items live in; none: their texts are not selectable.
    History::ChatTextSelectionRegistrar* selectionRegistrar = nullptr;
};

} // namespace Tallik::Chat::Messages
