#pragma once
// ZAZ::UI::TouchChatTask: the service touched a chat: its on-demand mark is cleared on the network side; no UI step.
#include "ZAZ/UI/Chats/AChatTask.h"

namespace ZAZ::UI {

class TouchChatTask : public AChatTask {
public:
    explicit TouchChatTask(const ZAZ::UserChatID& chat) : AChatTask("TouchChat") { m_chat = chat; }

    // Clears the on-demand mark and publishes the info when it was set; posts nothing.
    void scheduleUI(NetClient& netClient, Resolver& resolver) override;
};

} // namespace ZAZ::UI
