#pragma once
// ZAZ::UI::MRSAction: sends the own read mark; ends with the server's echo of it.
#include "ZAZ/UI/ChatAction.h"

#include <cstdint>

namespace ZAZ::UI {

class MRSAction : public ChatAction {
public:
    MRSAction(AChat* chat, uint64_t mark);
    ~MRSAction() override;

    void exec(ZAZ::BaseChat& chat) override;
    void detach() override;

    uint64_t mark = 0;
};

} // namespace ZAZ::UI
