#pragma once
// ZAZ::UI::MessageTask: a chat message: on the network side the private-chat activity is recorded with the priority manager and the chat touched.
#include "ZAZ/ChatMessage.h"
#include "ZAZ/UI/AChatTask.h"

namespace ZAZ::UI {

class MessageTask : public AChatTask {
public:
    explicit MessageTask(ZAZ::ChatMessage* message)
        : AChatTask("Message"), m_message(message)
    {
        if (message) m_chat = message->key;
    }

    // Records the activity of a private chat with its peer, touches the chat info, posts the step.
    void scheduleUI(NetClient& netClient, Resolver& resolver) override;
    ZAZ::ChatMessage* message() const noexcept { return m_message.get(); }
    // The peer of a private chat message sent by someone else than the owner; 0 otherwise.
    static uint64_t activityPeer(const ZAZ::ChatMessage& message);
    // The chat's step is filled in by the chats stage.
    void ui_exec4Chat(NetClient& netClient, AChat& chat) override
    {
        (void)netClient;
        (void)chat;
    }

private:
    RefObj::Ptr<ZAZ::ChatMessage> m_message;
};

} // namespace ZAZ::UI
