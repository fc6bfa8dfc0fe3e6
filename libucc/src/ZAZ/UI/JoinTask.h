#pragma once
// ZAZ::UI::JoinTask: a member joined the chat.
#include "ZAZ/UI/MembershipTask.h"

namespace ZAZ::UI {

class JoinTask : public MembershipTask {
public:
    explicit JoinTask(const ZAZ::MembershipRecord& membership) : MembershipTask("Join", membership) {}
};

} // namespace ZAZ::UI
