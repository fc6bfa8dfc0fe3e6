#pragma once
// ZAZ::UI::ChatActivateTask: a chat became active or inactive on another device.
#include "ZAZ/UI/Chats/AChatTask.h"

namespace ZAZ::UI {

class ChatActivateTask : public AChatTask {
public:
    ChatActivateTask(const ZAZ::UserChatID& chat, bool active) : AChatTask("ChatActivate"), m_active(active)
    {
        m_chat = chat;
    }

    bool active() const noexcept { return m_active; }

    void ui_exec4Chat(NetClient& netClient, AChat& chat) override;

private:
    bool m_active;
};

} // namespace ZAZ::UI
