/*
 * Declares the chat action whose exec starts the leave request and whose onProgress receives its
 * result.
 */
#pragma once
// ZAZ::UI::LeaveChatAction: leaves a group chat.
#include "ZAZ/UI/Chats/ChatAction.h"

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class LeaveChatAction : public ChatAction {
public:
    explicit LeaveChatAction(AChat* chat);
    ~LeaveChatAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    void onProgress(ZAZ::ProgressStatus& result);
};

} // namespace ZAZ::UI
