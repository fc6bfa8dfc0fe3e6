#include "ZAZ/UI/MMLoadMeetingAttendeesRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/UI/AMeetingsManager.h"
#include "ZAZ/UI/BasePersona.h"

#include <memory>

namespace ZAZ::UI {

MMLoadMeetingAttendeesRequest::MMLoadMeetingAttendeesRequest(BasePersona* persona, AMeeting* meeting,
                                                             UCP::PKT::MeetingPacket* packet)
    : MMRequest("MMLoadMeetingAttendeesRequest", persona, meeting, packet),
      m_requested(meeting->info().attendeesVersion)
{
}

void MMLoadMeetingAttendeesRequest::readReply(const UCP::PKT::MeetingPacket& packet,
                                              std::vector<AMeeting::Attendee>& attendees, uint64_t& version)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case 149: version = c.getU64(); break;
        case 148: readAttendees(c.getString(), attendees); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08X in meetings attendees", c.key()); break;
        }
    }
}

void MMLoadMeetingAttendeesRequest::onMeetingReply(const UCP::PKT::MeetingPacket& packet)
{
    auto attendees = std::make_shared<std::vector<AMeeting::Attendee>>();
    uint64_t version = 0;
    readReply(packet, *attendees, version);
    post([meeting = m_meeting, attendees, version, requested = m_requested](AMeetingsManager& m) {
        m.onAttendeesLoaded(meeting.get(), std::move(*attendees), version, requested);
    });
}

void MMLoadMeetingAttendeesRequest::fail(ErrorPtr error)
{
    LOG_PNC("ZAZ::UI MMLoadMeetingAttendeesRequest for %llu failed, code: %i, msg: %s",
            static_cast<unsigned long long>(persona()->uid()), static_cast<int>(error->code), error->text.c_str());
    post([meeting = m_meeting](AMeetingsManager& m) { m.onAttendeesLoadFailed(meeting.get()); });
}

} // namespace ZAZ::UI
