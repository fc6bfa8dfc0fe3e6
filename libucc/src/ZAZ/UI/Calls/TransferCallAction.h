#pragma once
// ZAZ::UI::TransferCallAction: announces that this device takes the chat's call over.
#include "ZAZ/UI/Chats/ChatAction.h"

#include <cstdint>
#include <string>

#include <cstdint>

namespace ZAZ::UI {

class MRXCallInfo;

class TransferCallAction : public ChatAction {
public:
    TransferCallAction(AChat* chat, MRXCallInfo* call);
    ~TransferCallAction() override;

    void exec(ZAZ::BaseChat& chat) override;
    // Dropped on a disconnect.
    bool rearm() override;

    uint64_t callId = 0;
};

} // namespace ZAZ::UI
