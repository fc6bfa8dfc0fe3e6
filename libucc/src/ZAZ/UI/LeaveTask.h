#pragma once
// ZAZ::UI::LeaveTask: a member left or was removed from the chat; waits for that user when events resolve users.
#include "ZAZ/EventRecords.h"
#include "ZAZ/UI/AChatTask.h"

namespace ZAZ::UI {

class LeaveTask : public AChatTask {
public:
    explicit LeaveTask(const ZAZ::MembershipRecord& membership)
        : AChatTask("Leave"), m_record(membership)
    {
        m_chat = membership.chat;
    }

    void requestObjects(Resolver& resolver) override;
    bool isReady(Resolver& resolver) override;
    const ZAZ::MembershipRecord& membership() const noexcept { return m_record; }

    // The chat's step is filled in by the chats stage.
    void ui_exec4Chat(NetClient& netClient, AChat& chat) override
    {
        (void)netClient;
        (void)chat;
    }

private:
    ZAZ::MembershipRecord m_record;
};

} // namespace ZAZ::UI
