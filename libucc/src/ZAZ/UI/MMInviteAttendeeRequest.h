#pragma once
// ZAZ::UI::MMInviteAttendeeRequest: invites one user (command 5, entry 65). The versions and the attendee record of
// the reply go to onInviteCompleted, a failure to onInviteFailed.
#include "ZAZ/UI/MMRequest.h"

namespace ZAZ::UI {

class MMInviteAttendeeRequest : public MMRequest {
public:
    struct Reply {
        uint64_t previous = 0;
        uint64_t next = 0;
        // User id 0 when the reply carried no 16-byte record.
        AMeeting::Attendee attendee;
    };

    MMInviteAttendeeRequest(BasePersona* persona, AMeeting* meeting, UCP::PKT::MeetingPacket* packet)
        : MMRequest("MMInviteAttendeeRequest", persona, meeting, packet)
    {
    }

    // Command and meeting id with entry 65 holding the user id.
    static UCP::PKT::MeetingPacket* makePacket(uint16_t command, uint64_t meetingId, uint64_t userId);
    // 150 previous, 149 new, 151 the attendee when 16 bytes long; others logged with text.
    static Reply readReply(const UCP::PKT::MeetingPacket& packet, const char* skipText);

protected:
    void onMeetingReply(const UCP::PKT::MeetingPacket& packet) override;
    void fail(ErrorPtr error) override;
    const char* otherPacketText() const override { return "ZAZ::UI ignore packet %u in invite meeting response"; }
};

} // namespace ZAZ::UI
