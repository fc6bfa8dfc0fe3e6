#pragma once
// ZAZ::UI::JoinChatAction: adds a member to a group chat.
#include "ZAZ/UI/Chats/ChatAction.h"

#include <cstdint>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class JoinChatAction : public ChatAction {
public:
    JoinChatAction(AChat* chat, uint64_t userId);
    ~JoinChatAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    void onProgress(ZAZ::ProgressStatus& result);

    uint64_t userId;
};

} // namespace ZAZ::UI
