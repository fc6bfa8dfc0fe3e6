#pragma once
// ZAZ::UI::MMUpdateMeetingRequest: changes a meeting's record (command 4) as the create does; the reply's record
// goes to onUpdateCompleted, a failure to onUpdateFailed.
#include "ZAZ/UI/MMRequest.h"
#include "ZAZ/UI/MMCreateMeetingRequest.h"

namespace ZAZ::UI {

class MMUpdateMeetingRequest : public MMCreateMeetingRequest {
public:
    MMUpdateMeetingRequest(BasePersona* persona, AMeeting* meeting, UCP::PKT::MeetingPacket* packet);

protected:
    void onMeetingReply(const UCP::PKT::MeetingPacket& packet) override;
    void fail(ErrorPtr error) override;
    const char* otherPacketText() const override { return "ZAZ::UI ignore packet %u in update meeting response"; }
};

} // namespace ZAZ::UI
