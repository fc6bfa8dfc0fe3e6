#pragma once
// ZAZ::UI::KickChatMemberAction: removes a member from a group chat.
#include "ZAZ/UI/Chats/ChatAction.h"

#include <cstdint>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class KickChatMemberAction : public ChatAction {
public:
    KickChatMemberAction(AChat* chat, uint64_t userId);
    ~KickChatMemberAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    void onProgress(ZAZ::ProgressStatus& result);

    uint64_t userId;
};

} // namespace ZAZ::UI
