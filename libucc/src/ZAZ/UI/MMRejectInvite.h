#pragma once
// ZAZ::UI::MMRejectInvite: the data of the "MMRejectInvite" API request: rejects the invitation to a meeting.
#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVPacket;
class MeetingPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

struct MMRejectInvite {
    static constexpr const char* kName = "MMRejectInvite";

    static UCP::PKT::MeetingPacket* makePacket(uint64_t meetingId);
    // The reply carries nothing.
    void read(const UCP::PKT::KVPacket&) {}
};

} // namespace ZAZ::UI
