#pragma once
// DevService::Chat::Meetings: the meetings of the chat server, persisted in the store. MeetingPacket
// requests: 1 create, 2 load one, 3 list the caller's (owned or invited), 4 update, 5 invite (one
// user in 65 or many in 152), 6 the attendees (16-byte records in 148), 7 remove attendees, 8/9
// accept or reject an invitation, 10 cancel. Records travel as UCP::MeetingInfo writes them.
// Changes reach the other sessions of the owner and attendees as events 100 (created), 101
// (changed), 102 (attendees changed) and 103 (cancelled); tests announce a meeting's conference
// as active (11) or ended (12). Each invitee hears of the invitation in its assistant chat (a
// "meeting-invite" message of user 0, status "pending"), restated as "accepted", "rejected" or
// "canceled" when answered or cancelled. Only the owner changes a meeting; only the owner and attendees
// see it. Knobs from any thread; handlers on the server's I/O thread.
#include "DevService/Chat/AreaState.h"
#include "DevService/Chat/ReplyKnobs.h"
#include "UCP/MeetingInfo.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace DevService::Chat {

class Connection;
class Module;

struct Meeting {
    uint64_t id = 0;
    UCP::MeetingInfo info; // owner in valueThree, version in valueFour, attendees' version in valueFive
    std::vector<std::pair<uint64_t, uint8_t>> attendees; // user id, state (0 invited, 1 accepted, 2 rejected)
    std::map<uint64_t, uint64_t> notices; // attendee: its invitation's time stamp in its assistant chat
};

class Meetings {
public:
    enum Command : uint16_t {
        Create = 1,
        LoadOne = 2,
        List = 3,
        Update = 4,
        Invite = 5,
        Attendees = 6,
        Remove = 7,
        AcceptInvite = 8,
        RejectInvite = 9,
        Cancel = 10,
        Active = 11,
        Ended = 12,
    };
    enum Event : uint32_t { Created = 100, Changed = 101, AttendeesChanged = 102, Cancelled = 103 };

    explicit Meetings(Module& module);

    // Knobs.
    uint64_t put(const Meeting& meeting); // id 0: a new id; gives the id
    std::optional<Meeting> meeting(uint64_t id);
    void activate(uint64_t id, uint64_t bridgeId, uint64_t bridgeKey, uint32_t status);
    void end(uint64_t id);
    // The next single invite is answered without the attendee record.
    void omitNextAttendee() { m_omitAttendee = true; }
    ReplyKnobs& knobs() { return m_knobs; }

    void onRequest(Connection& c, const std::string& request);
    // The 16-byte attendee record.
    static std::string attendeeRecord(uint64_t userId, uint8_t state);

private:
    std::map<uint64_t, Meeting> load();
    void save(const std::map<uint64_t, Meeting>& all);
    static std::vector<uint64_t> people(const Meeting& mt);
    // The meeting's event to its people, or to the users given.
    void event(const Meeting& mt, uint32_t code, uint64_t version, const Connection* except);
    void event(const std::vector<uint64_t>& users, const Meeting& mt, uint32_t code, uint64_t version,
               const Connection* except);
    // Tells the attendee of its invitation; keeps the notice's stamp in the meeting.
    void noticeInvite(Meeting& mt, uint64_t user);
    // Restates the attendee's invitation (every pending one with user 0) with the status.
    void restateNotices(const Meeting& mt, uint64_t user, const std::string& status);
    std::string replyPacket(uint16_t command, uint64_t id, const std::string& entries);

    Module& m;
    AreaState m_state;
    ReplyKnobs m_knobs;
    std::atomic<bool> m_omitAttendee{false};
};

} // namespace DevService::Chat
