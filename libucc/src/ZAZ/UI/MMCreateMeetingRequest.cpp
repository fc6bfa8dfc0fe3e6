#include "ZAZ/UI/MMCreateMeetingRequest.h"

#include "UCP/MeetingInfo.h"
#include "Utils/TimezoneInfo.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/AMeetingsManager.h"

#include <cstring>

namespace ZAZ::UI {

UCP::PKT::MeetingPacket* MMCreateMeetingRequest::makePacket(uint16_t command, uint64_t meetingId,
                                                           const MeetingInfoFull& record, uint64_t timeZone)
{
    auto* p = new UCP::PKT::MeetingPacket(meetingId, command, 256);
    record.toEditWire(timeZone).write(*p);
    return p;
}

uint64_t MMCreateMeetingRequest::localTimeZone()
{
    Utils::TimezoneInfo info;
    Utils::TimezoneInfo::load(info);
    uint8_t bytes[8];
    std::memcpy(bytes, &info, sizeof bytes);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return v;
}

MeetingInfoFull MMCreateMeetingRequest::readRecord(const UCP::PKT::MeetingPacket& packet)
{
    UCP::MeetingInfo wire;
    wire.readPacket(packet);
    return MeetingInfoFull::fromWire(wire, packet.meetingId());
}

void MMCreateMeetingRequest::onMeetingReply(const UCP::PKT::MeetingPacket& packet)
{
    MeetingInfoFull record = readRecord(packet);
    post([meeting = m_meeting, record](AMeetingsManager& m) { m.onMeetingCreated(meeting.get(), record); });
}

void MMCreateMeetingRequest::fail(ErrorPtr error)
{
    post([meeting = m_meeting, error](AMeetingsManager& m) { m.onCreateFailed(meeting.get(), error.get()); });
}

MMRequest::ErrorPtr MMCreateMeetingRequest::errorOf(const ZAZ::ProgressStatus& result) const
{
    ErrorPtr e = makeError(result);
    e->kind = ZAZ::Error2::Aborted;
    e->code = result.errorCode;
    return e;
}

} // namespace ZAZ::UI
