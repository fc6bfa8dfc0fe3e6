#pragma once
// ZAZ::UI::MeetingActiveInfo: the live conference-bridge state of a meeting as one activation or
// deactivation announces it.
#include <cstdint>

namespace ZAZ::UI {

struct MeetingActiveInfo {
    uint64_t meetingId = 0;
    uint64_t bridgeId = 0;
    uint64_t bridgeKey = 0;
    uint64_t owner = 0;
    uint32_t status = 0;
    bool active = false;
};

} // namespace ZAZ::UI
