#pragma once
// ZAZ::UI::MMAcceptInvite: the data of the "MMAcceptInvite" API request: accepts the invitation to a meeting.
#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVPacket;
class MeetingPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

struct MMAcceptInvite {
    static constexpr const char* kName = "MMAcceptInvite";

    static UCP::PKT::MeetingPacket* makePacket(uint64_t meetingId);
    // The reply carries nothing.
    void read(const UCP::PKT::KVPacket&) {}
};

} // namespace ZAZ::UI
