/*
 * Carries one reference-counted notification to its chat: the constructor takes the target chat
 * from the notification's key, and ui_exec4Chat() delivers it.
 */
#pragma once
// ZAZ::UI::NotificationTask: a chat notification for the chat.
#include "ZAZ/ChatNotification.h"
#include "ZAZ/UI/Chats/AChatTask.h"

namespace ZAZ::UI {

class NotificationTask : public AChatTask {
public:
    explicit NotificationTask(ZAZ::ChatNotification* notification)
        : AChatTask("Notification"), m_notification(notification)
    {
        // Without a notification m_chat keeps the value the base class gave it.
        if (notification) m_chat = notification->key;
    }

    ZAZ::ChatNotification* notification() const noexcept { return m_notification.get(); }

    void ui_exec4Chat(NetClient& netClient, AChat& chat) override;

private:
    RefObj::Ptr<ZAZ::ChatNotification> m_notification;
};

} // namespace ZAZ::UI
