#pragma once
// ZAZ::UI::MMLoadMeetingInfoRequest: loads one meeting's record (command 2) for a temporary meeting; the record goes
// to onMeetingInfoLoaded, a failure to onMeetingInfoFailed.
#include "ZAZ/UI/MMRequest.h"

namespace ZAZ::UI {

class MMLoadMeetingInfoRequest : public MMRequest {
public:
    MMLoadMeetingInfoRequest(BasePersona* persona, AMeeting* meeting, UCP::PKT::MeetingPacket* packet)
        : MMRequest("MMLoadMeetingInfoRequest", persona, meeting, packet)
    {
    }

protected:
    void onMeetingReply(const UCP::PKT::MeetingPacket& packet) override;
    void fail(ErrorPtr error) override;
    const char* otherPacketText() const override { return "ZAZ::UI unexpected packet %u"; }
};

} // namespace ZAZ::UI
