#pragma once
// ZAZ::UI::MMInviteAttendeesRequest: invites (command 5) or removes (command 7) several users, listed in entry 152.
// The new attendees version goes to onMembersCompleted, a failure to onInviteFailed.
#include "ZAZ/UI/MMRequest.h"

namespace ZAZ::UI {

class MMInviteAttendeesRequest : public MMRequest {
public:
    MMInviteAttendeesRequest(const char* name, BasePersona* persona, AMeeting* meeting,
                             UCP::PKT::MeetingPacket* packet)
        : MMRequest(name, persona, meeting, packet)
    {
    }

    static UCP::PKT::MeetingPacket* makePacket(uint16_t command, uint64_t meetingId, const std::set<uint64_t>& userIds);

protected:
    void onMeetingReply(const UCP::PKT::MeetingPacket& packet) override;
    void fail(ErrorPtr error) override;
    const char* otherPacketText() const override { return "ZAZ::UI ignore packet %u in invite meeting response"; }
};

} // namespace ZAZ::UI
