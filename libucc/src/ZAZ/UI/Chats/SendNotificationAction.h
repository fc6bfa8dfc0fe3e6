#pragma once
// ZAZ::UI::SendNotificationAction: sends one chat notification and finishes right after sending.
#include "ZAZ/UI/Chats/ChatAction.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class SendNotificationAction : public ChatAction {
public:
    SendNotificationAction(AChat* chat, const std::string& text, bool silent);
    ~SendNotificationAction() override;

    void exec(ZAZ::BaseChat& chat) override;
    // Dropped on a disconnect.
    bool rearm() override;

    std::string text;
    bool silent;
};

} // namespace ZAZ::UI
