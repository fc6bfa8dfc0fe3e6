#pragma once
// ZAZ::UI::MRSAction: sends the own read mark; ends with the server's echo of it.
#include "ZAZ/UI/Chats/ChatAction.h"

#include <cstdint>

namespace ZAZ::UI {

class MRSAction : public ChatAction {
public:
    MRSAction(AChat* chat, uint64_t mark);
    ~MRSAction() override;

    void exec(ZAZ::BaseChat& chat) override;
    // The messages manager forgets the action with its chat.
    void detach() override;
    // A newer own mark while the action is pending.
    void setMRS(uint64_t value) noexcept;

    uint64_t mark = 0;
};

} // namespace ZAZ::UI
