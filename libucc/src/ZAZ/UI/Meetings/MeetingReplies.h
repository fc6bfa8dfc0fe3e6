#pragma once
// ZAZ::UI meeting replies: one policy per meeting request of MeetingRequests.h. Each names its
// request, builds its packet where the packet has entries, reads the reply on the network loop
// (throwing on a malformed entry) and returns the job that hands the result, or the failure, to the
// persona's meetings manager on its UI side.
#include "ZAZ/UI/Meetings/AMeeting.h"
#include "ZAZ/UI/Meetings/MMRequest.h"
#include "ZAZ/UI/Meetings/MeetingCommand.h"

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace ZAZ::UI {

class AMeetingsManager;

// What a reply policy knows of its request.
struct MeetingReplyState {
    AMeeting::Ptr meeting;
    // The attendee a single remove is for.
    uint64_t userId = 0;
    // The meeting's attendees version when the request was made.
    uint64_t requested = 0;
    uint64_t personaUid = 0;
};

using MeetingJob = std::function<void(AMeetingsManager&)>;
using MeetingError = MMRequest::ErrorPtr;

// The common part: the standard conversion of an error result.
struct MeetingReply {
    static MeetingError errorFor(const ZAZ::ProgressStatus& result) { return MMRequest::makeError(result); }
};

// Create (command 1): the user's fields with the local time zone; the reply's record, under the
// reply's meeting id, goes to onMeetingCreated, a failure to onCreateFailed.
struct MeetingCreated : MeetingReply {
    static constexpr const char* kName = "MMCreateMeetingRequest";
    static constexpr const char* kOtherPacketText = "ZAZ::UI ignore packet %u in create meeting response";

    // The record's edited fields with the time-zone value.
    static UCP::PKT::MeetingPacket* makePacket(uint16_t command, uint64_t meetingId, const MeetingInfoFull& record,
                                               uint64_t timeZone);
    // The local time zone as one little-endian 64-bit value.
    static uint64_t localTimeZone();
    // The whole body as one record, its id from the fixed part.
    static MeetingInfoFull readRecord(const UCP::PKT::MeetingPacket& packet);

    static MeetingJob replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet);
    static MeetingJob failed(const MeetingReplyState& s, MeetingError error);
    // Type 1 with the result's code and text.
    static MeetingError errorFor(const ZAZ::ProgressStatus& result);
};

// Update (command 4): as the create; the record goes to onUpdateCompleted, a failure to onUpdateFailed.
struct MeetingUpdated : MeetingCreated {
    static constexpr const char* kName = "MMUpdateMeetingRequest";
    static constexpr const char* kOtherPacketText = "ZAZ::UI ignore packet %u in update meeting response";

    static MeetingJob replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet);
    static MeetingJob failed(const MeetingReplyState& s, MeetingError error);
};

// Load info (command 2) of a temporary meeting: the record goes to onMeetingInfoLoaded, a failure to
// onMeetingInfoFailed.
struct MeetingInfoLoaded : MeetingReply {
    static constexpr const char* kName = "MMLoadMeetingInfoRequest";
    static constexpr const char* kOtherPacketText = "ZAZ::UI unexpected packet %u";

    static MeetingJob replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet);
    static MeetingJob failed(const MeetingReplyState& s, MeetingError error);
};

// Load list (command 3) of the persona's meetings: the records go to onMeetingsLoaded; a failure is
// logged and reaches onMeetingsLoadFailed, which retries.
struct MeetingsLoaded : MeetingReply {
    static constexpr const char* kName = "MMLoadMeetingsRequest";
    static constexpr const char* kOtherPacketText = "ZAZ::UI MMLoadMeetingsRequest packet %u not supported";

    // Entry 145 starts a meeting of that id; its record entries follow up to the next type-0 entry.
    // Other top-level entries are logged and skipped with their group. Throws on a malformed entry.
    static std::vector<MeetingInfoFull> readList(const UCP::PKT::MeetingPacket& packet);

    static MeetingJob replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet);
    static MeetingJob failed(const MeetingReplyState& s, MeetingError error);
    // Only logged: the result's own code and text.
    static MeetingError errorFor(const ZAZ::ProgressStatus& result) { return MeetingCreated::errorFor(result); }
};

// Invite one user (command 5, entry 65): the versions and the attendee record of the reply go to
// onInviteCompleted, a failure to onInviteFailed.
struct AttendeeInvited : MeetingReply {
    static constexpr const char* kName = "MMInviteAttendeeRequest";
    static constexpr const char* kOtherPacketText = "ZAZ::UI ignore packet %u in invite meeting response";

    struct Change {
        uint64_t previous = 0;
        uint64_t next = 0;
        // User id 0 when the reply carried no 16-byte record.
        AMeeting::Attendee attendee;
    };

    // Command and meeting id with entry 65 holding the user id.
    static UCP::PKT::MeetingPacket* makePacket(uint16_t command, uint64_t meetingId, uint64_t userId);
    // 150 previous, 149 new, 151 the attendee when 16 bytes long; others logged with text.
    static Change readReply(const UCP::PKT::MeetingPacket& packet, const char* skipText);

    static MeetingJob replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet);
    static MeetingJob failed(const MeetingReplyState& s, MeetingError error);
};

// Remove one attendee (command 7, entry 65): the versions of the reply go to onRemoveCompleted with
// the user id, a failure to onInviteFailed.
struct AttendeeRemoved : MeetingReply {
    static constexpr const char* kName = "MMRemoveAttendeeRequest";
    static constexpr const char* kOtherPacketText = "ZAZ::UI ignore packet %u in invite meeting response";

    static MeetingJob replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet);
    static MeetingJob failed(const MeetingReplyState& s, MeetingError error);
};

// Invite (command 5) or remove (command 7) several users, listed in entry 152: the new attendees
// version goes to onMembersCompleted, a failure to onInviteFailed.
struct AttendeesInvited : MeetingReply {
    static constexpr const char* kName = "MMInviteAttendeesRequest";
    static constexpr const char* kOtherPacketText = "ZAZ::UI ignore packet %u in invite meeting response";

    static UCP::PKT::MeetingPacket* makePacket(uint16_t command, uint64_t meetingId, const std::set<uint64_t>& userIds);

    static MeetingJob replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet);
    static MeetingJob failed(const MeetingReplyState& s, MeetingError error);
};

struct AttendeesRemoved : AttendeesInvited {
    static constexpr const char* kName = "MMRemoveAttendeesRequest";
};

// Load attendees (command 6): the list goes to onAttendeesLoaded with the requested version; a
// failure is logged and reaches onAttendeesLoadFailed, which retries.
struct AttendeesLoaded : MeetingReply {
    static constexpr const char* kName = "MMLoadMeetingAttendeesRequest";
    static constexpr const char* kOtherPacketText = "ZAZ::UI MMLoadMeetingAttendeesRequest packet %u not supported";

    // Entry 149 the version; every entry 148 appends its 16-byte records; others are skipped.
    static void readReply(const UCP::PKT::MeetingPacket& packet, std::vector<AMeeting::Attendee>& attendees,
                          uint64_t& version);

    static MeetingJob replied(const MeetingReplyState& s, const UCP::PKT::MeetingPacket& packet);
    static MeetingJob failed(const MeetingReplyState& s, MeetingError error);
    // As the list's.
    static MeetingError errorFor(const ZAZ::ProgressStatus& result) { return MeetingsLoaded::errorFor(result); }
};

// Cancel (command 10): no reply is read or logged; a failure goes to onCancelFailed.
struct MeetingCancelled : MeetingReply {
    static constexpr const char* kName = "MMCancelRequest";
    static constexpr const char* kOtherPacketText = nullptr;

    static MeetingJob replied(const MeetingReplyState&, const UCP::PKT::MeetingPacket&) { return {}; }
    static MeetingJob failed(const MeetingReplyState& s, MeetingError error);
};

} // namespace ZAZ::UI
