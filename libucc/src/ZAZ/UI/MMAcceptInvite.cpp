#include "ZAZ/UI/MMAcceptInvite.h"

#include "UCP/PKT/MeetingPacket.h"

namespace ZAZ::UI {

UCP::PKT::MeetingPacket* MMAcceptInvite::makePacket(uint64_t meetingId)
{
    auto* p = new UCP::PKT::MeetingPacket(meetingId, 8, 0);
    return p;
}

} // namespace ZAZ::UI
