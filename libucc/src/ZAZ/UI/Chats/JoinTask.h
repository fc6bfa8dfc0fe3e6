#pragma once
// ZAZ::UI::JoinTask: a member joined the chat: the member list of the chat info follows live and
// synchronised events; the UI step adds the join message.
#include "ZAZ/UI/Chats/MembershipTask.h"

namespace ZAZ::UI {

class JoinTask : public MembershipTask {
public:
    explicit JoinTask(const ZAZ::MembershipRecord& membership) : MembershipTask("Join", membership) {}

    void requestObjects(Resolver& resolver) override;
    void fillMessage(MessageInfo& info) const override;
};

} // namespace ZAZ::UI
