#pragma once
// DevService::Chat::PhoneCalls: a scripted call engine for the PhoneCall packets. A start (7, with
// the client's call number in 40) gets its Ok, then START (7) with 40 and a new call id, INFO (1)
// and STATUS (6) ringing; accept (3) answers CONNECTED and STATUS established, hang-up (5) CLOSE,
// drop member (10) the member's removal, upgrade (11) the record as a group call, transfer (14)
// only its Ok. Every request is recorded. Test calls place incoming calls and send the service's
// commands (status, members and their flush, connected, hung up, moves, prices, close). Calls are
// persisted per owner; a new session gets the records of its user's live calls. Knobs from any
// thread; handlers on the server's I/O thread.
// A start whose number is the phone of another signed-in user is a real call instead
// (PhoneCallsRouting.cpp): the callee's sessions ring with an incoming call linked to the caller's,
// both records carry the same media line (the SBC URL set with setLine, the room as the dial string,
// an access code and a key), the callee's accept connects both, a hang-up closes the call and, when
// one party is left in the room, that party's call too, an upgrade makes both group calls, an add
// (a start on a call, also on a meeting call: an invitation) or a transfer to another signed-in user
// rings that user into the same room with an ordinary call, which ends with its inviter's call,
// an accept of one call into another of the same owner (a merge) moves the first call's other
// party into the second's room. Who merged or added hosts the room: its calls all end when the
// host leaves, and the host's drop of a member ends that member's call. A meeting's host is never
// the last party whose call ends with another's: the meeting lasts until the host leaves.
// With an announcer set (setAnnouncer) and a line, a start to a number of no signed-in user is a
// scripted line instead: the call gets a media line of its own, is answered at once (CONNECTED,
// STATUS established, the line as its established member) and the announcer plays into its room
// until the call is hung up, which leaves an answered record in the caller's history.
// A meeting start (intent 2) to the caller's own number hosts a meeting: a room of its own, the
// call (a group call) established at once. A meeting start to the number of a signed-in user who
// hosts one joins that room (PhoneCallsRouting.cpp) through the host's lobby (PhoneCallsLobby.cpp),
// or, for a host whose meetings have none (setLobby), established at once with the host as its member.
// The lobby lets joiners in one by one:
// the joiner's call rings on a line of its own with the host as a ringing member, the host's
// sessions get an incoming meeting call linked to it (the host-lobby call), and the host's accept
// of that call into its meeting call (a merge) admits the joiner: its call takes the meeting's line
// and is established with the host as its member, the host-lobby call closes. A hang-up of either
// ends both.
// A hosted meeting has a chat of its parties (meetingChat), which the SBC names to each leg.
// A routed call that ends leaves a record in the call history of each party (PhoneCallsHistory.cpp):
// answered, or for the callee a missed call (with its alert unless the callee declined it).
// A party whose media leg the SBC lost for good (legLost) hangs up as of the moment its link went:
// the other party hears of it as of any hang-up. A party that hangs up is dropped (10) from every
// call still running that had it as a member (a meeting's joiners when the host leaves).
// A call that rings unanswered for the ring limit (setRingLimit, 60 s at first) ends as if its
// caller gave up: a missed call for the callee, not answered for the caller; an invitation into a
// running call ends alone. A party whose last session ended (a program that quit or died) and who
// has none again after the gone wait (setGoneWait, 5 s at first) leaves its ringing calls
// (PhoneCallsGone.cpp): a call that rings it ends as the ring limit ends it, a call it places ends
// as its giving up.
#include "DevService/Chat/AreaState.h"
#include "DevService/Chat/ReplyKnobs.h"
#include "UCP/ChatID.h"

#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace DevService::Chat {

class Connection;
class Module;

class PhoneCalls {
public:
    enum Command : uint16_t {
        Info = 1,
        Close = 2,
        Accept = 3,
        Connected = 4,
        Hungup = 5,
        Status = 6,
        Start = 7,
        Member = 8,
        DropMember = 10,
        Upgrade = 11,
        Moved = 12,
        Transfer = 14,
        Price = 17,
    };
    enum State : uint32_t { Ringing = 2, Established = 3 };

    struct Call {
        uint64_t id = 0, owner = 0, peerUid = 0;
        uint32_t direction = 2, intent = 1, type = 0, status = Ringing;
        std::string ownNumber, peerNumber, peerName;
        bool accepted = false;
        // A routed call: the other party's call and the media line both share.
        uint64_t linked = 0;
        std::string room, accessCode, key;
        // Seconds since 1970: when the call was placed or rang, and when it was answered (0: not).
        uint64_t startedAt = 0, answeredAt = 0;
        // A joiner's call waiting in a meeting's lobby, or the host's call of it.
        bool lobby = false;
        // The call another call of its owner was merged into: its owner hosts the room.
        bool merged = false;
    };
    // A request as it came.
    struct Request {
        uint64_t owner = 0, callId = 0, value = 0;
        uint16_t command = 0, flags = 0;
        std::string number;  // 40 of a start, 71 of a transfer
        uint64_t target = 0; // 37 of a transfer
    };

    explicit PhoneCalls(Module& module);
    ~PhoneCalls();

    // Knobs.
    uint64_t incoming(uint64_t owner, const std::string& peerNumber, const std::string& peerName, uint64_t peerUid = 0,
                      uint32_t intent = 1);
    void info(uint64_t callId); // the call's record again
    void status(uint64_t callId, uint32_t status);
    void member(uint64_t callId, uint64_t memberId, uint64_t userId, const std::string& number, const std::string& name,
                uint32_t status);
    void flushMembers(uint64_t callId);
    void connected(uint64_t callId);
    void hungup(uint64_t callId);
    void moved(uint64_t callId, uint32_t type, uint64_t bridgeId);
    void price(uint64_t callId, uint32_t price);
    void close(uint64_t callId);
    // The service forgets the call without telling the client.
    void forget(uint64_t callId);
    // The party of callId lost its media leg at lostAt (seconds since 1970, when the SBC last had
    // its link): its call ends as if it had hung up then; nothing when the call is over.
    void legLost(uint64_t callId, uint64_t lostAt);
    // A START for a call number the client never asked for.
    void announceStart(uint64_t owner, uint64_t callId, uint32_t number);
    std::optional<Call> call(uint64_t callId);
    std::vector<uint64_t> calls(uint64_t owner);
    std::vector<Request> requests() const;
    bool waitRequests(size_t count) const;
    ReplyKnobs& knobs() { return m_knobs; }
    // The SBC URL routed calls name in their media line.
    void setLine(const std::string& sbcUrl);
    // On (the default): the meetings host hosts keep each joiner in their lobby until the host
    // admits it (the host's program does so at once for a meeting it auto-accepts); off: joiners
    // go straight in. For joins after the call.
    void setLobby(uint64_t host, bool on);
    // How long a routed call rings before it ends unanswered; for the calls that ring after it.
    void setRingLimit(std::chrono::milliseconds limit);
    static constexpr std::chrono::milliseconds kRingLimit{60000};
    // How long a party whose last session ended may take to come back before its ringing calls end.
    void setGoneWait(std::chrono::milliseconds wait);
    static constexpr std::chrono::milliseconds kGoneWait{5000};
    // Starts (true) or stops the recorded announcement in the room of a dial string; set before
    // calls, from any thread; none: numbers of no signed-in user stay scripted without media.
    using Announcer = std::function<void(const std::string& dialString, bool play)>;
    void setAnnouncer(Announcer announcer);
    // Whether key is the key of a live routed call whose dial string ("<room>_<access code>") is
    // dialString: how the SBC knows a call's media leg.
    bool isCallLine(const std::string& dialString, const std::string& key);
    // Whether user has a live routed call dialled with dialString: a party its call invited.
    bool isParty(uint64_t user, const std::string& dialString);
    // The party of such a line whose own number has the digits of number: its user and its call
    // (the member id the other parties' member records name); zeros when none.
    struct Leg {
        uint64_t userId = 0, callId = 0;
    };
    Leg callLeg(const std::string& dialString, const std::string& key, const std::string& number);

    // The chat of the hosted meeting whose media line is dialString: a room of the meeting's
    // established parties (its host first, the room's admin), made when the first of their legs
    // asks and joined by each party that comes later; its id as the 32 upper-case hex digits of its
    // bytes, empty when the line is no hosted meeting's.
    std::string meetingChat(const std::string& dialString);

    void onRequest(Connection& c, const std::string& request);
    // Seconds since 1970, now.
    static uint64_t nowSeconds();
    // A new session gets the record of each of its user's live calls.
    void onLogin(Connection& c);
    // A session of user ended (I/O thread): with none left, its ringing calls end after the gone wait.
    void onSessionEnded(uint64_t user);

private:
    // Routing between signed-in users; false when the request is not for a routed call.
    bool routeStart(Connection& c, const std::string& request, const Request& r, Call& started);
    bool routeOnCall(Connection& c, const std::string& request, const Request& r, Call& call);
    // An accept of call into another call of its owner (a merge): the other party joins keepId's room.
    bool mergeInto(Connection& c, const std::string& request, Call& call, uint64_t keepId);
    // Closes the calls that inviter's call still rings into its room (missed for their owners).
    void endInvitations(const Call& inviter);
    // Ends one party's call as the service ends it at endedAt (seconds since 1970, when its other
    // party left): out of its room, closed, recorded.
    void endAlone(const Call& call, uint64_t endedAt);
    // The live calls of every owner in that room.
    std::vector<Call> liveInRoom(const std::string& room);
    // A start to a number of no signed-in user answered by the announcement; false without one.
    bool announceStart(Connection& c, const std::string& request, const Request& r, Call& started);
    bool routeMeeting(Connection& c, const std::string& request, const Request& r, Call& started);
    // A joiner of the meeting call the host hosts put into its lobby (started has its id and peer).
    void waitInLobby(Connection& c, const std::string& request, const Request& r, Call& started, const Call& meeting);
    // A request on a call of a lobby pair; false when it is not the lobby's (the routed rules apply).
    bool lobbyOnCall(Connection& c, const std::string& request, const Request& r, Call& call);
    // The host's accept of its host-lobby call into keepId: the joiner takes keepId's line.
    bool admit(Connection& c, const std::string& request, Call& hostCall, uint64_t keepId);
    // The owner ends call at endedAt (seconds since 1970): it closes, a lobby pair ends both calls,
    // a routed call leaves its history record and ends the last party left in its room, an
    // announced line falls silent.
    void hangUp(const Call& call, uint64_t endedAt);
    // The call-history record of a routed call that ends at endedAt; endedHere: its owner hung up.
    void logEnded(const Call& call, bool endedHere, uint64_t endedAt);
    // A media line's key (hex of that many random bytes) and six-digit access code.
    static std::string randomHex(size_t bytes);
    static std::string randomCode();
    // The live meeting call the user hosts, if any.
    std::optional<Call> hostedMeeting(uint64_t host);
    // Whether call is the meeting call of its own room: its owner hosts the meeting.
    static bool hostsMeeting(const Call& call);
    // The signed-in user (not caller) whose phone number has these digits, or 0.
    uint64_t signedInCallee(uint64_t caller, const std::string& number);
    // Rings callee with an incoming call of that intent linked to from (same room); returns its id.
    uint64_t ring(uint64_t callee, Call& from, uint32_t intent);
    static constexpr uint32_t kOrdinary = 1;
    // The ring limit of the incoming call ringing ends it unanswered (nothing once it was answered).
    void armRingLimit(uint64_t ringing);
    void ringTimedOut(uint64_t ringing);
    // The ringing calls of a party that has no session: each ends as the other side expects.
    void partyGone(uint64_t user);
    // The member line of memberCall's user to the owner of to.
    void memberLine(const Call& to, uint64_t memberCall, uint64_t user, uint32_t status);
    // hangUp's ending of call and of the calls that end with it.
    void endHungUp(const Call& call, uint64_t endedAt);
    // Every call told of gone's party as its member hears of the member's removal.
    void dropMemberLines(const Call& gone);
    std::map<uint64_t, Call> load(uint64_t owner);
    void save(uint64_t owner, const std::map<uint64_t, Call>& calls);
    std::optional<Call> find(uint64_t callId);
    void store(const Call& call);
    void drop(const Call& call);
    void toOwner(uint64_t owner, uint16_t command, uint64_t callId, uint64_t value = 0, uint64_t second = 0,
                 const std::string& entries = {});
    void sendInfo(const Call& call);
    std::string infoPacket(const Call& call);
    static std::string packet(uint16_t command, uint64_t callId, uint64_t value, uint64_t second,
                              const std::string& entries);

    Module& m;
    AreaState m_state;
    ReplyKnobs m_knobs;
    std::map<uint64_t, uint64_t> m_owners; // call id → owner, I/O thread
    std::map<uint64_t, std::set<uint64_t>> m_memberLines; // call id → member calls told of, I/O thread
    std::string m_sbcUrl;                  // I/O thread
    Announcer m_announcer;                 // I/O thread
    std::set<uint64_t> m_openHosts;        // hosts whose meetings have no lobby, I/O thread
    std::map<std::string, UCP::ChatID> m_meetingChats; // hosted meeting's room → its chat, I/O thread
    std::chrono::milliseconds m_ringLimit = kRingLimit;                         // I/O thread
    std::map<uint64_t, std::unique_ptr<boost::asio::steady_timer>> m_ringTimers; // ringing call → limit, I/O thread
    std::chrono::milliseconds m_goneWait = kGoneWait;                            // I/O thread
    std::map<uint64_t, std::unique_ptr<boost::asio::steady_timer>> m_goneTimers; // party → gone wait, I/O thread
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    std::vector<Request> m_requests;
};

} // namespace DevService::Chat
