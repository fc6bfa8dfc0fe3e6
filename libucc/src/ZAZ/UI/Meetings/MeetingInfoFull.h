#pragma once
// ZAZ::UI::MeetingInfoFull: a meeting record as the service sends it, with its id. Converts to and
// from the wire record; the time zone travels only outward and the recurrence packs weekDays in
// bits 0-7 and repeatMode in bits 8-15.
#include <cstdint>
#include <string>

namespace UCP {
struct MeetingInfo;
}

namespace ZAZ::UI {

struct MeetingInfoFull {
    uint64_t owner = 0;
    std::string title;
    std::string description;
    std::string accessCode;
    std::string joinUrl;
    uint32_t startTime = 0;
    uint32_t inviteState = 0;
    uint32_t repeatMode = 0;
    uint32_t weekDays = 0;
    uint64_t version = 0;
    uint64_t attendeesVersion = 0;
    uint64_t id = 0;

    static MeetingInfoFull fromWire(const UCP::MeetingInfo& wire, uint64_t id);
    // Only the fields the user edits: title, description, start, recurrence; plus the time zone.
    UCP::MeetingInfo toEditWire(uint64_t timeZone) const;
    static uint64_t recurrence(uint32_t repeatMode, uint32_t weekDays) noexcept
    {
        return (static_cast<uint64_t>(repeatMode & 0xFF) << 8) | (weekDays & 0xFF);
    }
};

} // namespace ZAZ::UI
