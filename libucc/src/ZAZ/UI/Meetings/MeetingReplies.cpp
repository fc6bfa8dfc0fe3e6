/*
 * Builds the packets of the meeting requests and turns their outcomes into jobs for the meetings
 * manager. A replied method decodes the packet immediately and returns a closure over the decoded
 * values, so the job no longer needs the packet and a malformed entry throws before any job
 * exists. A failed method returns a job that reports the failure; the two loads of lists log the
 * error themselves and pass on only the fact. MeetingReplyState brings along what the reply does
 * not say, such as the meeting, the removed user or the requested version.
 */
#include "ZAZ/UI/Meetings/MeetingReplies.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/MeetingInfo.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/MeetingPacket.h"
#include "Utils/TimezoneInfo.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Meetings/AMeetingsManager.h"

#include <cstring>
#include <memory>
#include <utility>

namespace ZAZ::UI {

// Create and update.

UCP::PKT::MeetingPacket* MeetingCreated::makePacket(uint16_t command, uint64_t meetingId, const MeetingInfoFull& record,
                                                    uint64_t timeZone)
{
    auto* p = new UCP::PKT::MeetingPacket(meetingId, command, 256);
    // Only the user's editable fields and the time zone become entries; the meeting id and command
    // travel in the packet's constructor arguments.
    record.toEditWire(timeZone).write(*p);
    return p;
}

uint64_t MeetingCreated::localTimeZone()
{
    Utils::TimezoneInfo info;
    Utils::TimezoneInfo::load(info);
    uint8_t bytes[8];
    // The first 8 bytes of the loaded structure are packed into one number with byte 0 lowest, so
    // bytes 01 02 and six zeros give 0x0201 on any host. This needs TimezoneInfo to be plain data
    // of at least 8 bytes with those fields first.
    std::memcpy(bytes, &info, sizeof bytes);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return v;
}

MeetingInfoFull MeetingCreated::readRecord(const UCP::PKT::MeetingPacket& packet)
{
    UCP::MeetingInfo wire;
    wire.readPacket(packet);
    // The id is not taken from the record's entries but from the packet itself, which for a create
    // is where the new meeting's id is picked up.
    return MeetingInfoFull::fromWire(wire, packet.meetingId());
}

MeetingJob MeetingCreated::replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet)
{
    MeetingInfoFull record = readRecord(packet);
    // The captured pointer keeps the meeting available until the job runs, and record is a copy of
    // its own.
    return [meeting = s.meeting, record](AMeetingsManager& m) { m.onMeetingCreated(meeting.get(), record); };
}

MeetingJob MeetingCreated::failed(const MeetingReplyState& s, MeetingError error)
{
    return [meeting = s.meeting, error](AMeetingsManager& m) { m.onCreateFailed(meeting.get(), error.get()); };
}

MeetingError MeetingCreated::errorFor(const ZAZ::ProgressStatus& result)
{
    MeetingError e = MMRequest::makeError(result);
    // kind and code are set after the standard conversion and override what it chose: a failed
    // create is marked Aborted and carries the result's own errorCode.
    e->kind = ZAZ::Error2::Aborted;
    e->code = result.errorCode;
    return e;
}

MeetingJob MeetingUpdated::replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet)
{
    MeetingInfoFull record = readRecord(packet);
    return [meeting = s.meeting, record](AMeetingsManager& m) { m.onUpdateCompleted(meeting.get(), record); };
}

MeetingJob MeetingUpdated::failed(const MeetingReplyState& s, MeetingError error)
{
    return [meeting = s.meeting, error](AMeetingsManager& m) { m.onUpdateFailed(meeting.get(), error.get()); };
}

// Info and list.

MeetingJob MeetingInfoLoaded::replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet)
{
    MeetingInfoFull record = MeetingCreated::readRecord(packet);
    return [meeting = s.meeting, record](AMeetingsManager& m) { m.onMeetingInfoLoaded(meeting.get(), record); };
}

MeetingJob MeetingInfoLoaded::failed(const MeetingReplyState& s, MeetingError error)
{
    return [meeting = s.meeting, error](AMeetingsManager& m) { m.onMeetingInfoFailed(meeting.get(), error.get()); };
}

// The list is a flat run of entries in which a meeting id starts each record and the record's
// fields follow it. Records are gathered in a local vector, so an exception midway discards the
// whole list instead of delivering part of it.
std::vector<MeetingInfoFull> MeetingsLoaded::readList(const UCP::PKT::MeetingPacket& packet)
{
    std::vector<MeetingInfoFull> out;
    UCP::PKT::KVCursor c(packet);
    while (c.hasEntry()) {
        // The type is tested along with the id, so a meeting id entry of another type is logged
        // and skipped rather than read as a number.
        if (c.id() == UCP::Key::MeetingId && c.entryType() == UCP::PKT::KVPacket::U64) {
            const uint64_t id = c.getU64();
            // Step past the id so that read starts at the record's first field.
            c.next();
            UCP::MeetingInfo wire;
            wire.read(c, true);
            out.push_back(MeetingInfoFull::fromWire(wire, id));
            // read takes the cursor by reference and the loop resumes where it stopped; a further
            // nextSibling here could skip the next meeting's id.
            continue;
        }
        LOG_PNC("ZAZ::UI skip entry 0x%08X in meetings list", c.key());
        c.nextSibling();
    }
    return out;
}

MeetingJob MeetingsLoaded::replied(const MeetingReplyState&, const UCP::PKT::MeetingPacket& packet)
{
    // Shared so that copying the job copies a pointer and not every record.
    auto records = std::make_shared<const std::vector<MeetingInfoFull>>(readList(packet));
    return [records](AMeetingsManager& m) { m.onMeetingsLoaded(*records); };
}

MeetingJob MeetingsLoaded::failed(const MeetingReplyState& s, MeetingError error)
{
    LOG_PNC("ZAZ::UI MMLoadMeetingsRequest for %llu failed, code: %i, msg: %s",
            static_cast<unsigned long long>(s.personaUid), static_cast<int>(error->code), error->text.c_str());
    // The manager gets no error object, so the log line above is where the code and text are kept.
    return [](AMeetingsManager& m) { m.onMeetingsLoadFailed(); };
}

// One attendee.

UCP::PKT::MeetingPacket* AttendeeInvited::makePacket(uint16_t command, uint64_t meetingId, uint64_t userId)
{
    auto* p = new UCP::PKT::MeetingPacket(meetingId, command, 12);
    p->addU64(UCP::Key::UserId, userId);
    return p;
}

// Entries may come in any order; one that is absent leaves its field of Change at the default.
// skipText is used as a format string and must take exactly one unsigned value, the key.
AttendeeInvited::Change AttendeeInvited::readReply(const UCP::PKT::MeetingPacket& packet, const char* skipText)
{
    Change r;
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case UCP::Key::PreviousVersion: r.previous = c.getU64(); break;
        case UCP::Key::AttendeesVersion: r.next = c.getU64(); break;
        case UCP::Key::Attendee: {
            const Utils::StrSlice bytes = c.getString();
            // Exactly 16 bytes make readAttendees produce one record, which is what makes front()
            // valid. With another length the attendee stays at its default while the versions are
            // still used.
            if (bytes.len == 16) {
                std::vector<AMeeting::Attendee> one;
                MMRequest::readAttendees(bytes, one);
                r.attendee = one.front();
            }
            break;
        }
        default: LOG_PNC(skipText, c.key()); break;
        }
    }
    return r;
}

MeetingJob AttendeeInvited::replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet)
{
    const Change r = readReply(packet, "ZAZ::UI skip entry 0x%08X in meeting invite response");
    return [meeting = s.meeting, r](AMeetingsManager& m) {
        m.onInviteCompleted(meeting.get(), r.previous, r.next, r.attendee);
    };
}

MeetingJob AttendeeInvited::failed(const MeetingReplyState& s, MeetingError error)
{
    return [meeting = s.meeting, error](AMeetingsManager& m) { m.onInviteFailed(meeting.get(), error.get()); };
}

MeetingJob AttendeeRemoved::replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet)
{
    const AttendeeInvited::Change r =
        AttendeeInvited::readReply(packet, "ZAZ::UI skip entry 0x%08X in meeting attendee remove response");
    // The user id comes from the request's state, because readReply gives no id for a removal
    // unless an attendee record is present.
    return [meeting = s.meeting, r, uid = s.userId](AMeetingsManager& m) {
        m.onRemoveCompleted(meeting.get(), r.previous, r.next, uid);
    };
}

MeetingJob AttendeeRemoved::failed(const MeetingReplyState& s, MeetingError error)
{
    // Removal failures share the invite failure handler, so a change to onInviteFailed affects
    // both operations.
    return [meeting = s.meeting, error](AMeetingsManager& m) { m.onInviteFailed(meeting.get(), error.get()); };
}

// Several attendees.

UCP::PKT::MeetingPacket* AttendeesInvited::makePacket(uint16_t command, uint64_t meetingId,
                                                      const std::set<uint64_t>& userIds)
{
    const uint32_t room = command == wire(MeetingCommand::Invite) ? static_cast<uint32_t>(userIds.size() * 8 + 12) : 12;
    auto* p = new UCP::PKT::MeetingPacket(meetingId, command, room);
    MMRequest::addUserIds(*p, UCP::Key::AttendeeIds, userIds);
    return p;
}

MeetingJob AttendeesInvited::replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet)
{
    const uint64_t next = packet.getU64(UCP::Key::AttendeesVersion, 0);
    // The id is read now and the job holds no meeting, so the manager has to look it up again.
    // s.meeting must not be null here. A reply without a version passes 0.
    return [id = s.meeting->id(), next](AMeetingsManager& m) { m.onMembersCompleted(id, next); };
}

MeetingJob AttendeesInvited::failed(const MeetingReplyState& s, MeetingError error)
{
    return [meeting = s.meeting, error](AMeetingsManager& m) { m.onInviteFailed(meeting.get(), error.get()); };
}

void AttendeesLoaded::readReply(const UCP::PKT::MeetingPacket& packet, std::vector<AMeeting::Attendee>& attendees,
                                uint64_t& version)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case UCP::Key::AttendeesVersion: version = c.getU64(); break;
        // Records are appended, so several attendee entries in one reply add up to one list.
        case UCP::Key::Attendees: MMRequest::readAttendees(c.getString(), attendees); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08X in meetings attendees", c.key()); break;
        }
    }
}

MeetingJob AttendeesLoaded::replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet)
{
    // Not const, unlike the meetings list, because the job moves the vector out. The captured
    // pointer is const inside the lambda but the vector it points to is not.
    auto attendees = std::make_shared<std::vector<AMeeting::Attendee>>();
    uint64_t version = 0;
    readReply(packet, *attendees, version);
    return [meeting = s.meeting, attendees, version, requested = s.requested](AMeetingsManager& m) {
        // The move empties the shared vector, so the job may run only once; a second run, even of
        // a copy, would deliver an empty list. Both versions are passed: the one the reply states,
        // or 0 if it has none, and the one that was asked for.
        m.onAttendeesLoaded(meeting.get(), std::move(*attendees), version, requested);
    };
}

MeetingJob AttendeesLoaded::failed(const MeetingReplyState& s, MeetingError error)
{
    LOG_PNC("ZAZ::UI MMLoadMeetingAttendeesRequest for %llu failed, code: %i, msg: %s",
            static_cast<unsigned long long>(s.personaUid), static_cast<int>(error->code), error->text.c_str());
    return [meeting = s.meeting](AMeetingsManager& m) { m.onAttendeesLoadFailed(meeting.get()); };
}

// Cancel.

MeetingJob MeetingCancelled::failed(const MeetingReplyState& s, MeetingError error)
{
    // Unlike the load failures, the error itself goes to the manager, and the capture keeps it
    // alive for the length of the call.
    return [meeting = s.meeting, error](AMeetingsManager& m) { m.onCancelFailed(meeting.get(), error.get()); };
}

} // namespace ZAZ::UI
