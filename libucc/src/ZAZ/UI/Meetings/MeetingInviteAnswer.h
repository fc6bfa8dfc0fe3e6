#pragma once
// ZAZ::UI::MeetingInviteAnswer: the data of an API request that answers the invitation to a meeting
// (accept or reject): a meeting packet of the command with no entries; the reply carries nothing.
#include "UCP/PKT/MeetingPacket.h"
#include "ZAZ/UI/Meetings/MeetingCommand.h"

#include <cstdint>

namespace UCP::PKT {
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

template <MeetingCommand C>
struct MeetingInviteAnswer {
    static_assert(C == MeetingCommand::AcceptInvite || C == MeetingCommand::RejectInvite);
    static constexpr MeetingCommand kCommand = C;
    static constexpr const char* kName = C == MeetingCommand::AcceptInvite ? "MMAcceptInvite" : "MMRejectInvite";

    static UCP::PKT::MeetingPacket* makePacket(uint64_t meetingId)
    {
        return new UCP::PKT::MeetingPacket(meetingId, wire(C), 0);
    }
    void read(const UCP::PKT::KVPacket&) {}
};

} // namespace ZAZ::UI
