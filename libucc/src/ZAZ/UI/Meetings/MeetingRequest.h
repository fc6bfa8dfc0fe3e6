#pragma once
// ZAZ::UI::MeetingRequest: one meeting request of the persona: the command it is known by and the
// reply policy that reads its answer and names the meetings manager's callback for the result or the
// failure (MeetingReplies.h). The rows of the family are the aliases in MeetingRequests.h. Counted
// like every request; holds one reference of its meeting, if any.
#include "ZAZ/UI/Meetings/MMRequest.h"
#include "ZAZ/UI/Meetings/MeetingCommand.h"
#include "ZAZ/UI/Meetings/MeetingReplies.h"

namespace ZAZ::UI {

template <MeetingCommand C, class Reply>
class MeetingRequest final : public MMRequest, public Reply {
public:
    static constexpr MeetingCommand kCommand = C;
    static constexpr const char* kName = Reply::kName;

    // Takes the packet. userId is the attendee a single remove is for.
    MeetingRequest(BasePersona* persona, AMeeting* meeting, UCP::PKT::MeetingPacket* packet, uint64_t userId = 0)
        : MMRequest(kName, persona, meeting, packet),
          m_userId(userId),
          m_requested(meeting ? meeting->info().attendeesVersion : 0)
    {}

protected:
    void onMeetingReply(const UCP::PKT::MeetingPacket& packet) override
    {
        if (MeetingJob job = Reply::replied(state(), packet)) post(std::move(job));
    }
    void fail(ErrorPtr error) override { post(Reply::failed(state(), std::move(error))); }
    const char* otherPacketText() const override { return Reply::kOtherPacketText; }
    ErrorPtr errorOf(const ZAZ::ProgressStatus& result) const override { return Reply::errorFor(result); }

private:
    MeetingReplyState state() const { return MeetingReplyState{m_meeting, m_userId, m_requested, personaUid()}; }

    const uint64_t m_userId;
    // The meeting's attendees version when the request was made.
    const uint64_t m_requested;
};

} // namespace ZAZ::UI
