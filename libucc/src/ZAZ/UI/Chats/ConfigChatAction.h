#pragma once
// ZAZ::UI::ConfigChatAction: sends the chat's mute setting; changes before it runs go out as one.
#include "ZAZ/UI/Chats/ChatAction.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class ConfigChatAction : public ChatAction {
public:
    ConfigChatAction(AChat* chat, bool muted);
    ~ConfigChatAction() override;

    void exec(ZAZ::BaseChat& chat) override;
    // The mode of the chat-config packet: 1 muted, 2 not muted.
    static uint32_t modeFor(bool muted) noexcept;

    bool muted;
};

} // namespace ZAZ::UI
