/*
 * Declares the action that keeps one user data text and the time stamp of its message from the
 * local change until the server request.
 */
#pragma once
// ZAZ::UI::MUDAction: sets a message's user data.
#include "ZAZ/UI/Chats/ChatAction.h"

#include <cstdint>
#include <string>

namespace ZAZ {
struct ProgressStatus;
}

namespace ZAZ::UI {

class MUDAction : public ChatAction {
public:
    MUDAction(AChat* chat, uint64_t messageTS, const std::string& userData);
    ~MUDAction() override;

    void exec(ZAZ::BaseChat& chat) override;

    void onProgress(ZAZ::ProgressStatus& result);

    uint64_t messageTS;
    std::string userData;
};

} // namespace ZAZ::UI
