#include "ZAZ/UI/MMLoadMeetingInfoRequest.h"

#include "ZAZ/UI/AMeetingsManager.h"
#include "ZAZ/UI/MMCreateMeetingRequest.h"

namespace ZAZ::UI {

void MMLoadMeetingInfoRequest::onMeetingReply(const UCP::PKT::MeetingPacket& packet)
{
    MeetingInfoFull record = MMCreateMeetingRequest::readRecord(packet);
    post([meeting = m_meeting, record](AMeetingsManager& m) { m.onMeetingInfoLoaded(meeting.get(), record); });
}

void MMLoadMeetingInfoRequest::fail(ErrorPtr error)
{
    post([meeting = m_meeting, error](AMeetingsManager& m) { m.onMeetingInfoFailed(meeting.get(), error.get()); });
}

} // namespace ZAZ::UI
