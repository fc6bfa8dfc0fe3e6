/*
 * Ties each command to the policy that handles its answer and repeats the resulting classes as a
 * constant list of names and commands. A request built through one of these aliases takes a ready
 * packet and does not write its command into it, so the caller has to build the packet with the
 * same command. The aliases and the list are kept in step by hand: an alias left out of the list
 * still compiles.
 */
#pragma once
// ZAZ::UI meeting requests: the family as one table. Each row is a request of the persona's meetings
// manager (MeetingRequest) or an API request of the UI (MeetingInviteAnswer), named as the client
// names it, with the command it sends.
#include "ZAZ/UI/Meetings/MeetingCommand.h"
#include "ZAZ/UI/Meetings/MeetingInviteAnswer.h"
#include "ZAZ/UI/Meetings/MeetingReplies.h"
#include "ZAZ/UI/Meetings/MeetingRequest.h"

namespace ZAZ::UI {

using MMCreateMeetingRequest = MeetingRequest<MeetingCommand::Create, MeetingCreated>;
using MMLoadMeetingInfoRequest = MeetingRequest<MeetingCommand::LoadInfo, MeetingInfoLoaded>;
using MMLoadMeetingsRequest = MeetingRequest<MeetingCommand::LoadList, MeetingsLoaded>;
using MMUpdateMeetingRequest = MeetingRequest<MeetingCommand::Update, MeetingUpdated>;
using MMInviteAttendeeRequest = MeetingRequest<MeetingCommand::Invite, AttendeeInvited>;
using MMLoadMeetingAttendeesRequest = MeetingRequest<MeetingCommand::LoadAttendees, AttendeesLoaded>;
using MMRemoveAttendeeRequest = MeetingRequest<MeetingCommand::Remove, AttendeeRemoved>;
using MMCancelRequest = MeetingRequest<MeetingCommand::Cancel, MeetingCancelled>;
using MMInviteAttendeesRequest = MeetingRequest<MeetingCommand::Invite, AttendeesInvited>;
using MMRemoveAttendeesRequest = MeetingRequest<MeetingCommand::Remove, AttendeesRemoved>;
using MMAcceptInvite = MeetingInviteAnswer<MeetingCommand::AcceptInvite>;
using MMRejectInvite = MeetingInviteAnswer<MeetingCommand::RejectInvite>;

// Holds only a pointer to a class's constant name, so a row owns nothing and copies cheaply.
struct MeetingRequestRow {
    const char* name;
    MeetingCommand command;
};

// R must offer kName and kCommand as constants. For MMRemoveAttendeesRequest the name is the one
// in AttendeesRemoved, which hides the name inherited from AttendeesInvited.
template <class R>
constexpr MeetingRequestRow meetingRow() noexcept
{
    return MeetingRequestRow{R::kName, R::kCommand};
}

// A command does not identify a row: Invite and Remove each occur twice, for one user and for
// several. Only the name tells them apart.
inline constexpr MeetingRequestRow kMeetingRequests[] = {
    meetingRow<MMCreateMeetingRequest>(),   meetingRow<MMLoadMeetingInfoRequest>(),
    meetingRow<MMLoadMeetingsRequest>(),    meetingRow<MMUpdateMeetingRequest>(),
    meetingRow<MMInviteAttendeeRequest>(),  meetingRow<MMLoadMeetingAttendeesRequest>(),
    meetingRow<MMRemoveAttendeeRequest>(),  meetingRow<MMCancelRequest>(),
    meetingRow<MMInviteAttendeesRequest>(), meetingRow<MMRemoveAttendeesRequest>(),
    meetingRow<MMAcceptInvite>(),           meetingRow<MMRejectInvite>(),
};

} // namespace ZAZ::UI
