#include "ZAZ/UI/MMInviteAttendeesRequest.h"

#include "ZAZ/UI/AMeetingsManager.h"

namespace ZAZ::UI {

UCP::PKT::MeetingPacket* MMInviteAttendeesRequest::makePacket(uint16_t command, uint64_t meetingId,
                                                             const std::set<uint64_t>& userIds)
{
    const uint32_t room = command == 5 ? static_cast<uint32_t>(userIds.size() * 8 + 12) : 12;
    auto* p = new UCP::PKT::MeetingPacket(meetingId, command, room);
    addUserIds(*p, 152, userIds);
    return p;
}

void MMInviteAttendeesRequest::onMeetingReply(const UCP::PKT::MeetingPacket& packet)
{
    const uint64_t next = packet.getU64(149, 0);
    post([id = m_meeting->id(), next](AMeetingsManager& m) { m.onMembersCompleted(id, next); });
}

void MMInviteAttendeesRequest::fail(ErrorPtr error)
{
    post([meeting = m_meeting, error](AMeetingsManager& m) { m.onInviteFailed(meeting.get(), error.get()); });
}

} // namespace ZAZ::UI
