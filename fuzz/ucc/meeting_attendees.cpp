// Arbitrary meeting-packet bodies through the attendee readers: the attendee list and the
// invite and remove replies. A malformed entry may only throw the cursor's exception, which the
// requests catch.
#include "FuzzLog.h"
#include "FuzzPackets.h"
#include "Exception.h"
#include "UCP/PKT/MeetingPacket.h"
#include "ZAZ/UI/Meetings/MeetingRequests.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    auto packet = FuzzSupport::packetOf<UCP::PKT::MeetingPacket>(data, size);
    if (!packet) return 0;
    try {
        std::vector<ZAZ::UI::AMeeting::Attendee> attendees;
        uint64_t version = 0;
        ZAZ::UI::MMLoadMeetingAttendeesRequest::readReply(*packet, attendees, version);
    } catch (const Exception&) {}
    try {
        (void)ZAZ::UI::MMInviteAttendeeRequest::readReply(*packet, "skip 0x%08X");
    } catch (const Exception&) {}
    return 0;
}
