#pragma once
// ZAZ::UI::MMCreateMeetingRequest: creates a meeting (command 1) from the user's fields and the local time zone; the
// reply's record, under the reply's meeting id, goes to onMeetingCreated, a failure to onCreateFailed.
#include "ZAZ/UI/MMRequest.h"

namespace ZAZ::UI {

class MMCreateMeetingRequest : public MMRequest {
public:
    MMCreateMeetingRequest(BasePersona* persona, AMeeting* meeting, UCP::PKT::MeetingPacket* packet)
        : MMCreateMeetingRequest("MMCreateMeetingRequest", persona, meeting, packet)
    {
    }

    // The record's edited fields with the time-zone value.
    static UCP::PKT::MeetingPacket* makePacket(uint16_t command, uint64_t meetingId, const MeetingInfoFull& record,
                                               uint64_t timeZone);
    // The local time zone as one little-endian 64-bit value.
    static uint64_t localTimeZone();
    // The whole body as one record, its id from the fixed part.
    static MeetingInfoFull readRecord(const UCP::PKT::MeetingPacket& packet);

protected:
    MMCreateMeetingRequest(const char* name, BasePersona* persona, AMeeting* meeting, UCP::PKT::MeetingPacket* packet)
        : MMRequest(name, persona, meeting, packet)
    {
    }

    void onMeetingReply(const UCP::PKT::MeetingPacket& packet) override;
    void fail(ErrorPtr error) override;
    const char* otherPacketText() const override { return "ZAZ::UI ignore packet %u in create meeting response"; }
    // Type 1 with the result's code and text.
    ErrorPtr errorOf(const ZAZ::ProgressStatus& result) const override;
};

} // namespace ZAZ::UI
