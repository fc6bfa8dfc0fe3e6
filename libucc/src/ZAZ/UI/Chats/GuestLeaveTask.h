#pragma once
// ZAZ::UI::GuestLeaveTask: a guest left the chat.
#include "ZAZ/EventRecords.h"
#include "ZAZ/UI/Chats/AChatTask.h"

namespace ZAZ::UI {

class GuestLeaveTask : public AChatTask {
public:
    explicit GuestLeaveTask(const ZAZ::GuestRecord& guest) : AChatTask("GuestLeave"), m_guestId(guest.guest)
    {
        m_chat = guest.chat;
    }

    uint64_t guestId() const noexcept { return m_guestId; }
    // Takes the guest out of the chat info and hands its info to the chat on the UI side.
    void requestObjects(Resolver& resolver) override;
    // No UI step: the change is made on the network side.
    void ui_exec4Chat(NetClient&, AChat&) override {}

private:
    uint64_t m_guestId;
};

} // namespace ZAZ::UI
