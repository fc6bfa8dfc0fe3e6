/*
 * Declares a chat action that keeps a message's time stamp until exec sends the wipe request.
 */
#pragma once
// ZAZ::UI::WipeMessageAction: wipes a message (name "WipeMessage").
#include "ZAZ/UI/Chats/ChatAction.h"

#include <cstdint>

namespace ZAZ {
// Forward declared, since a reference is all this header needs.
struct ProgressStatus;
}

namespace ZAZ::UI {

class WipeMessageAction : public ChatAction {
public:
    WipeMessageAction(AChat* chat, uint64_t messageTS);
    ~WipeMessageAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    void onProgress(ZAZ::ProgressStatus& result);

    uint64_t messageTS;
};

} // namespace ZAZ::UI
