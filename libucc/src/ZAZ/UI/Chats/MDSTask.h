#pragma once
// ZAZ::UI::MDSTask: a delivery status of a message of the chat.
#include "ZAZ/EventRecords.h"
#include "ZAZ/UI/Chats/AChatTask.h"

namespace ZAZ::UI {

class MDSTask : public AChatTask {
public:
    explicit MDSTask(ZAZ::DeliveryStatusRecord& status) : AChatTask("MDS"), m_status(std::move(status))
    {
        m_chat = status.chat;
    }

    const ZAZ::DeliveryStatusRecord& status() const noexcept { return m_status; }

    void ui_exec4Chat(NetClient& netClient, AChat& chat) override;

private:
    ZAZ::DeliveryStatusRecord m_status;
};

} // namespace ZAZ::UI
