#include "ZAZ/UI/MMRejectInvite.h"

#include "UCP/PKT/MeetingPacket.h"

namespace ZAZ::UI {

UCP::PKT::MeetingPacket* MMRejectInvite::makePacket(uint64_t meetingId)
{
    auto* p = new UCP::PKT::MeetingPacket(meetingId, 9, 0);
    return p;
}

} // namespace ZAZ::UI
