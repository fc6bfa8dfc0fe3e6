#pragma once
// ZAZ::UI::LeaveTask: a member left or was removed: the member list of the chat info follows live
// and synchronised events; the UI step adds the leave message.
#include "ZAZ/UI/Chats/MembershipTask.h"

namespace ZAZ::UI {

class LeaveTask : public MembershipTask {
public:
    explicit LeaveTask(const ZAZ::MembershipRecord& membership) : MembershipTask("Leave", membership) {}

    void requestObjects(Resolver& resolver) override;
    void fillMessage(MessageInfo& info) const override;
};

} // namespace ZAZ::UI
