#pragma once
// ZAZ::UI::MessageTask: a chat message: on the network side the private-chat activity is recorded with the priority manager and the chat touched.
#include "ZAZ/ChatMessage.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChatTask.h"

namespace ZAZ::UI {

class MessageInfo;

class MessageTask : public AChatTask {
public:
    explicit MessageTask(ZAZ::ChatMessage* message) : AChatTask("Message"), m_message(message)
    {
        if (message) m_chat = message->key;
    }

    // Records the activity of a private chat with its peer, touches the chat info, posts the step.
    void scheduleUI(NetClient& netClient, Resolver& resolver) override;
    ZAZ::ChatMessage* message() const noexcept { return m_message.get(); }
    // The peer of a private chat message sent by someone else than the owner; 0 otherwise.
    static uint64_t activityPeer(const ZAZ::ChatMessage& message);
    // A text-message chat's number change announced in a live message's app meta.
    void requestObjects(Resolver& resolver) override;
    void ui_exec4Chat(NetClient& netClient, AChat& chat) override;
    bool numberChanged() const noexcept { return m_numberChanged; }
    // The message handed to a history request's tracker as an item (kind 3, further[0] the info).
    static ZAZ::ProgressStatus asItem(const MessageInfo& info);
    static const MessageInfo* messageInfoOf(const ZAZ::ProgressStatus& item) noexcept;
    // The index given to a message without a sent time (1 first).
    static uint64_t nextLocalIndex() noexcept;

private:
    RefObj::Ptr<ZAZ::ChatMessage> m_message;
    bool m_numberChanged = false;
};

} // namespace ZAZ::UI
