#pragma once
// ZAZ::UI::MembershipTask: the part that the join and leave tasks share: the membership record, the
// chat touched with the event time, and the member's info waited for when events resolve users.
#include "ZAZ/EventRecords.h"
#include "ZAZ/UI/AChatTask.h"

namespace ZAZ::UI {

class MembershipTask : public AChatTask {
public:
    MembershipTask(const char* name, const ZAZ::MembershipRecord& membership) : AChatTask(name), m_record(membership)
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

protected:
    ZAZ::MembershipRecord m_record;
};

} // namespace ZAZ::UI
