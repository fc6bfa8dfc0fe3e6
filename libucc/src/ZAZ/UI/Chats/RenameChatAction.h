/*
 * Declares the chat action that carries a new title to a group: exec() starts the request and
 * onProgress() receives its result.
 */
#pragma once
// ZAZ::UI::RenameChatAction: renames a group chat.
#include "ZAZ/UI/Chats/ChatAction.h"

#include <string>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class RenameChatAction : public ChatAction {
public:
    RenameChatAction(AChat* chat, const std::string& title);
    ~RenameChatAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    void onProgress(ZAZ::ProgressStatus& result);

    std::string title;
};

} // namespace ZAZ::UI
