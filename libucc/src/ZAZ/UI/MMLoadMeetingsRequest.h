#pragma once
// ZAZ::UI::MMLoadMeetingsRequest: loads the persona's meetings (command 3). The records go to onMeetingsLoaded; a
// failure is logged and reaches onMeetingsLoadFailed, which retries.
#include "ZAZ/UI/MMRequest.h"

namespace ZAZ::UI {

class MMLoadMeetingsRequest : public MMRequest {
public:
    MMLoadMeetingsRequest(BasePersona* persona, UCP::PKT::MeetingPacket* packet)
        : MMRequest("MMLoadMeetingsRequest", persona, nullptr, packet)
    {
    }

    // Entry 145 starts a meeting of that id; its record entries follow up to the next type-0 entry.
    // Other top-level entries are logged and skipped with their group. Throws on a malformed entry.
    static std::vector<MeetingInfoFull> readList(const UCP::PKT::MeetingPacket& packet);

protected:
    void onMeetingReply(const UCP::PKT::MeetingPacket& packet) override;
    void fail(ErrorPtr error) override;
    const char* otherPacketText() const override { return "ZAZ::UI MMLoadMeetingsRequest packet %u not supported"; }
};

} // namespace ZAZ::UI
