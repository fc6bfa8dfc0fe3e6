#pragma once
// ZAZ::UI::MMLoadMeetingAttendeesRequest: loads a meeting's attendees (command 6), keeping the meeting's attendees
// version of its construction as the requested one. The list goes to onAttendeesLoaded; a failure
// is logged and reaches onAttendeesLoadFailed, which retries.
#include "ZAZ/UI/MMRequest.h"

namespace ZAZ::UI {

class MMLoadMeetingAttendeesRequest : public MMRequest {
public:
    MMLoadMeetingAttendeesRequest(BasePersona* persona, AMeeting* meeting, UCP::PKT::MeetingPacket* packet);

    // Entry 149 the version; every entry 148 appends its 16-byte records; others are skipped.
    static void readReply(const UCP::PKT::MeetingPacket& packet, std::vector<AMeeting::Attendee>& attendees,
                          uint64_t& version);

protected:
    void onMeetingReply(const UCP::PKT::MeetingPacket& packet) override;
    void fail(ErrorPtr error) override;
    const char* otherPacketText() const override
    {
        return "ZAZ::UI MMLoadMeetingAttendeesRequest packet %u not supported";
    }

private:
    uint64_t m_requested;
};

} // namespace ZAZ::UI
