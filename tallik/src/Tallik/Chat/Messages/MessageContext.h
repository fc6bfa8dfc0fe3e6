#pragma once
// Tallik::Chat::Messages::MessageContext: how an item reaches the history it lives in: the
// scroll-to-message callback (target ts, asking ts); none where nothing scrolls.
#include <cstdint>
#include <functional>

namespace Tallik::Chat::Messages {

class MessageContext {
public:
    using ScrollToMsg = std::function<void(uint64_t targetTs, uint64_t askingTs)>;
    explicit MessageContext(ScrollToMsg scroll = nullptr) : scrollToMsg(std::move(scroll)) {}
    virtual ~MessageContext() = default;

    ScrollToMsg scrollToMsg;
};

} // namespace Tallik::Chat::Messages
