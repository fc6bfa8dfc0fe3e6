#pragma once
// ZAZ::UI::ConfigChatAction: sends the chat's mute setting; changes before it runs go out as one.
#include "ZAZ/UI/ChatAction.h"

namespace ZAZ::UI {

class ConfigChatAction : public ChatAction {
public:
    ConfigChatAction(AChat* chat, bool muted);
    ~ConfigChatAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    bool muted;
};

} // namespace ZAZ::UI
