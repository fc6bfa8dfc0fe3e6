#pragma once
// ZAZ::UI::MMRemoveAttendeeRequest: removes one attendee (command 7, entry 65). The versions of the reply go to
// onRemoveCompleted with the user id, a failure to onInviteFailed.
#include "ZAZ/UI/MMRequest.h"

namespace ZAZ::UI {

class MMRemoveAttendeeRequest : public MMRequest {
public:
    MMRemoveAttendeeRequest(BasePersona* persona, AMeeting* meeting, UCP::PKT::MeetingPacket* packet, uint64_t userId)
        : MMRequest("MMRemoveAttendeeRequest", persona, meeting, packet), m_userId(userId)
    {
    }

protected:
    void onMeetingReply(const UCP::PKT::MeetingPacket& packet) override;
    void fail(ErrorPtr error) override;
    const char* otherPacketText() const override { return "ZAZ::UI ignore packet %u in remove attendee response"; }

private:
    uint64_t m_userId;
};

} // namespace ZAZ::UI
