// Arbitrary meeting-packet bodies (fixed part, then entries) through the meeting-record readers:
// the meetings list, one record, and the activation event. A malformed entry may only throw the
// cursor's exception, which the requests and the event task catch.
#include "FuzzLog.h"
#include "FuzzPackets.h"
#include "Exception.h"
#include "UCP/PKT/MeetingPacket.h"
#include "ZAZ/UI/Meetings/MeetingRequests.h"
#include "ZAZ/UI/Meetings/MMTask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    auto packet = FuzzSupport::packetOf<UCP::PKT::MeetingPacket>(data, size);
    if (!packet) return 0;
    try {
        (void)ZAZ::UI::MMLoadMeetingsRequest::readList(*packet);
    } catch (const Exception&) {}
    try {
        (void)ZAZ::UI::MMCreateMeetingRequest::readRecord(*packet);
    } catch (const Exception&) {}
    ZAZ::UI::MeetingActiveInfo info;
    try {
        (void)ZAZ::UI::MMTask::readActivation(*packet, info);
    } catch (const Exception&) {}
    return 0;
}
