#pragma once
// ZAZ::DummyChat: a conference chat of the client model; none of its events reaches the UI and its
// messages are the model's own.
#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ {

class DummyChat : public UI::AChat {
public:
    using AChat::AChat;
    ~DummyChat() override;
};

} // namespace ZAZ
