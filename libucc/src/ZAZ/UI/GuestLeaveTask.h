#pragma once
// ZAZ::UI::GuestLeaveTask: a guest left the chat.
#include "ZAZ/EventRecords.h"
#include "ZAZ/UI/AChatTask.h"

namespace ZAZ::UI {

class GuestLeaveTask : public AChatTask {
public:
    explicit GuestLeaveTask(const ZAZ::GuestRecord& guest)
        : AChatTask("GuestLeave"), m_guestId(guest.guest)
    {
        m_chat = guest.chat;
    }

    uint64_t guestId() const noexcept { return m_guestId; }
    // The chat's step is filled in by the chats stage.
    void ui_exec4Chat(NetClient& netClient, AChat& chat) override
    {
        (void)netClient;
        (void)chat;
    }

private:
    uint64_t m_guestId;
};

} // namespace ZAZ::UI
