#pragma once
// ZAZ::UI::ShareHistoryAction: shares the chat's history with a member.
#include "ZAZ/UI/Chats/ChatAction.h"

#include <cstdint>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class ShareHistoryAction : public ChatAction {
public:
    ShareHistoryAction(AChat* chat, uint64_t userId);
    ~ShareHistoryAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    void onProgress(ZAZ::ProgressStatus& result);

    uint64_t userId;
};

} // namespace ZAZ::UI
