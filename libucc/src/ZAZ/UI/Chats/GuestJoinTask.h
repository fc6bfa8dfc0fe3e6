#pragma once
// ZAZ::UI::GuestJoinTask: a guest joined the chat; the network side registers the guest info.
#include "ZAZ/EventRecords.h"
#include "ZAZ/UI/Chats/AChatTask.h"

namespace ZAZ::UI {

class GuestJoinTask : public AChatTask {
public:
    explicit GuestJoinTask(const ZAZ::GuestRecord& guest) : AChatTask("GuestJoin"), m_record(guest)
    {
        m_chat = guest.chat;
    }

    void requestObjects(Resolver& resolver) override;
    const ZAZ::GuestRecord& guest() const noexcept { return m_record; }

    // No UI step: the change is made on the network side.
    void ui_exec4Chat(NetClient&, AChat&) override {}

private:
    ZAZ::GuestRecord m_record;
};

} // namespace ZAZ::UI
