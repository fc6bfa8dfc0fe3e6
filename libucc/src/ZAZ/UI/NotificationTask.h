#pragma once
// ZAZ::UI::NotificationTask: a chat notification for the chat.
#include "ZAZ/ChatNotification.h"
#include "ZAZ/UI/AChatTask.h"

namespace ZAZ::UI {

class NotificationTask : public AChatTask {
public:
    explicit NotificationTask(ZAZ::ChatNotification* notification)
        : AChatTask("Notification"), m_notification(notification)
    {
        if (notification) m_chat = notification->key;
    }

    ZAZ::ChatNotification* notification() const noexcept { return m_notification.get(); }

    // The chat's step is filled in by the chats stage.
    void ui_exec4Chat(NetClient& netClient, AChat& chat) override
    {
        (void)netClient;
        (void)chat;
    }

private:
    RefObj::Ptr<ZAZ::ChatNotification> m_notification;
};

} // namespace ZAZ::UI
