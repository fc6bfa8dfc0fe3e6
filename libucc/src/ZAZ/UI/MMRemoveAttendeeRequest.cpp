#include "ZAZ/UI/MMRemoveAttendeeRequest.h"

#include "ZAZ/UI/AMeetingsManager.h"
#include "ZAZ/UI/MMInviteAttendeeRequest.h"

namespace ZAZ::UI {

void MMRemoveAttendeeRequest::onMeetingReply(const UCP::PKT::MeetingPacket& packet)
{
    const MMInviteAttendeeRequest::Reply r =
        MMInviteAttendeeRequest::readReply(packet, "ZAZ::UI skip entry 0x%08X in meeting attendee remove response");
    post([meeting = m_meeting, r, uid = m_userId](AMeetingsManager& m) {
        m.onRemoveCompleted(meeting.get(), r.previous, r.next, uid);
    });
}

void MMRemoveAttendeeRequest::fail(ErrorPtr error)
{
    post([meeting = m_meeting, error](AMeetingsManager& m) { m.onInviteFailed(meeting.get(), error.get()); });
}

} // namespace ZAZ::UI
