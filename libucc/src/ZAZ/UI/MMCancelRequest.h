#pragma once
// ZAZ::UI::MMCancelRequest: cancels a meeting (command 10). Its replies are not read; a failure goes to
// onCancelFailed.
#include "ZAZ/UI/MMRequest.h"

namespace ZAZ::UI {

class MMCancelRequest : public MMRequest {
public:
    MMCancelRequest(BasePersona* persona, AMeeting* meeting, UCP::PKT::MeetingPacket* packet)
        : MMRequest("MMCancelRequest", persona, meeting, packet)
    {
    }

protected:
    void onMeetingReply(const UCP::PKT::MeetingPacket&) override {}
    void fail(ErrorPtr error) override;
    const char* otherPacketText() const override { return "ZAZ::UI ignore packet %u in cancel meeting response"; }
};

} // namespace ZAZ::UI
