#include "ZAZ/UI/MMUpdateMeetingRequest.h"

#include "ZAZ/UI/AMeetingsManager.h"

namespace ZAZ::UI {

MMUpdateMeetingRequest::MMUpdateMeetingRequest(BasePersona* persona, AMeeting* meeting,
                                               UCP::PKT::MeetingPacket* packet)
    : MMCreateMeetingRequest("MMUpdateMeetingRequest", persona, meeting, packet)
{
}

void MMUpdateMeetingRequest::onMeetingReply(const UCP::PKT::MeetingPacket& packet)
{
    MeetingInfoFull record = readRecord(packet);
    post([meeting = m_meeting, record](AMeetingsManager& m) { m.onUpdateCompleted(meeting.get(), record); });
}

void MMUpdateMeetingRequest::fail(ErrorPtr error)
{
    post([meeting = m_meeting, error](AMeetingsManager& m) { m.onUpdateFailed(meeting.get(), error.get()); });
}

} // namespace ZAZ::UI
