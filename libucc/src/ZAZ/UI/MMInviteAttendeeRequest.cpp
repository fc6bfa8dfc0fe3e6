#include "ZAZ/UI/MMInviteAttendeeRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/UI/AMeetingsManager.h"

namespace ZAZ::UI {

UCP::PKT::MeetingPacket* MMInviteAttendeeRequest::makePacket(uint16_t command, uint64_t meetingId, uint64_t userId)
{
    auto* p = new UCP::PKT::MeetingPacket(meetingId, command, 12);
    p->addU64(65, userId);
    return p;
}

MMInviteAttendeeRequest::Reply MMInviteAttendeeRequest::readReply(const UCP::PKT::MeetingPacket& packet,
                                                                  const char* skipText)
{
    Reply r;
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case 150: r.previous = c.getU64(); break;
        case 149: r.next = c.getU64(); break;
        case 151: {
            const Utils::StrSlice bytes = c.getString();
            if (bytes.len == 16) {
                std::vector<AMeeting::Attendee> one;
                readAttendees(bytes, one);
                r.attendee = one.front();
            }
            break;
        }
        default: LOG_PNC(skipText, c.key()); break;
        }
    }
    return r;
}

void MMInviteAttendeeRequest::onMeetingReply(const UCP::PKT::MeetingPacket& packet)
{
    const Reply r = readReply(packet, "ZAZ::UI skip entry 0x%08X in meeting invite response");
    post([meeting = m_meeting, r](AMeetingsManager& m) {
        m.onInviteCompleted(meeting.get(), r.previous, r.next, r.attendee);
    });
}

void MMInviteAttendeeRequest::fail(ErrorPtr error)
{
    post([meeting = m_meeting, error](AMeetingsManager& m) { m.onInviteFailed(meeting.get(), error.get()); });
}

} // namespace ZAZ::UI
