#pragma once
// ZAZ::UI::MeetingCommand: the command of a meeting packet (MeetingPacket, type 43), in the packet's
// fixed part. 11 and 12 come only from the service.
#include <cstdint>

namespace ZAZ::UI {

enum class MeetingCommand : uint16_t {
    Create = 1,
    LoadInfo = 2,
    LoadList = 3,
    Update = 4,
    Invite = 5,
    LoadAttendees = 6,
    Remove = 7,
    AcceptInvite = 8,
    RejectInvite = 9,
    Cancel = 10,
    Activated = 11,
    Ended = 12,
};

constexpr uint16_t wire(MeetingCommand c) noexcept
{
    return static_cast<uint16_t>(c);
}

} // namespace ZAZ::UI
