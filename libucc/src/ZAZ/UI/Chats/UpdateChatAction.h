#pragma once
// ZAZ::UI::UpdateChatAction: sets a group chat's title and app meta (the description in it).
#include "ZAZ/UI/Chats/ChatAction.h"

#include <string>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class UpdateChatAction : public ChatAction {
public:
    UpdateChatAction(AChat* chat, const std::string& title, const std::string& appMeta);
    ~UpdateChatAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    void onProgress(ZAZ::ProgressStatus& result);

    std::string title;
    std::string appMeta;
};

} // namespace ZAZ::UI
