#pragma once
// ZAZ::UI::LeaveTask: a member left or was removed from the chat.
#include "ZAZ/UI/MembershipTask.h"

namespace ZAZ::UI {

class LeaveTask : public MembershipTask {
public:
    explicit LeaveTask(const ZAZ::MembershipRecord& membership) : MembershipTask("Leave", membership) {}
};

} // namespace ZAZ::UI
