#pragma once
// DevService::Sbc::Server: the session border controller on loopback IPv4, plain and TLS (the
// host's test CA), beside a DevService::Server (its I/O thread, store and certificates).
// "ws2sip.new" opens a WS2SIP session, "ws2sip.<sid>?key=<key>" resumes one (key checked; with
// "&mode=replace" the old link gets "<replaced/>"), and frames the client has not acknowledged are
// sent again on the new link. Every client frame is acknowledged, every "<ack>" answered with one.
// hello → welcome (the user token checked against the accounts and, with Settings::party, the room
// against the user's calls, or a call leg's key against its call; refusals of one number are slowed,
// HelloStrikes.h), invite → 180 → 200 (conference
// session id below 2^28, one crypto line of an offered suite, every offered media kept), rooms by
// the dialled number with NOTIFY-JOIN / NOTIFY-CHAT-ID / NOTIFY-ENDOFJOINING / NOTIFY-DROP, a RESPONSE for every RT
// request line, and the direct-path orchestration of two members (P2P-PROBE, relayed P2P-INFO and
// P2P-ICE, P2P-START once both report ESTABLISHED, P2P-STOP, P2P-CLOSE); MUTE-SELF and MUTE go to
// every member of the room as NOTIFY-MUTE (the bridge mixes muted members all the same); MUTE and
// DROP of another member come only from the room's host (its earliest member still in the call),
// anyone else's is answered with code 403 and changes nothing. With a conference bridge
// in the settings every answer places the caller's audio in the bridge (its room, sid, rtpKey,
// the negotiated suite and codec) and names the participant's port; leaving takes it out again.
// A session without a link for detachedExpiryMs (longer than the client's 52 s reconnect guard)
// expires: it leaves its room and the bridge and can no longer be resumed, and a call leg's party
// is told to legExpired; a sweep runs every second. A session in a call whose link was cut (its
// peer's socket closed without a close frame, as a program that died leaves it) expires after
// cutExpiryMs instead: a live client that ends its own link so is dialling its resume already. So
// does a leg its client stopped in a call: unless its party has a live leg again by then (a call
// moved to another room), that party's call ends, as a program that quit leaves it. One whose
// client went silent with its link open expires after Settings::silentMs. The records of the views (RT lines, responses,
// upgrade targets, duplicates) keep the latest 256 entries of at most 1 KiB each. Knobs and views
// may be called from any thread while the host runs (they hop onto its
// I/O thread); destroy this before the host and the bridge.
#include "DevService/AccountStore.h"
#include "DevService/Listener.h"
#include "DevService/Sbc/HelloStrikes.h"
#include "DevService/Sbc/Link.h"
#include "DevService/Sbc/SentFrames.h"
#include "DevService/Sbc/ScreenShare.h"
#include "DevService/Sbc/Sdp.h"
#include "DevService/Server.h"

#include <boost/asio/steady_timer.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace DevService::Media {
class ConferenceBridge;
class RtpGateway;
} // namespace DevService::Media

namespace DevService::Sbc {

struct Settings {
    uint16_t port = 0;    // plain WebSocket; 0: an ephemeral one
    uint16_t tlsPort = 0; // TLS; 0: an ephemeral one
    // Handed out in the welcome as they stand (the media peers are configured elsewhere).
    std::string gatewayUrl;
    // Set: each session's welcome names a gateway URL of its own (RtpGateway::openSession) in place
    // of gatewayUrl, closed with the session; its tunnels go only to gatewayPeers ("host:port": the
    // data network's server and its system proxy), or when none are given to dataNet's server.
    Media::RtpGateway* gateway = nullptr;
    std::vector<std::string> gatewayPeers;
    std::string stunAddress;
    // The media endpoint every answer names (the conference bridge).
    std::string mediaAddress = "127.0.0.1";
    uint16_t mediaPort = 40000;
    // Set: answers name the bridge's address and the caller's own port there instead.
    Media::ConferenceBridge* bridge = nullptr;
    uint32_t version = 65545;
    // Off: any token is taken (for runs without the web API).
    bool checkToken = true;
    // On: an audio or video line without crypto (plain RTP) is answered; off, such an offer gets
    // 488. A development switch: on as well when the environment has DEVSERVICE_PLAIN_MEDIA=YES.
    bool plainMedia = false;
    // A call's media leg names no user: its hello carries the call's dial string and key instead of
    // a user's chat token. Set: true when key is the key of a live call dialled with dialString.
    std::function<bool(const std::string& dialString, const std::string& key)> callLine;
    // Set: a leg signed in with a user's chat token enters only a room its user is a party of: true
    // when the chat user (the account's, 0 when it has none) has a live call dialled with room.
    // Unset: any signed-in account enters any room (set-ups of the SBC alone). A missing and a
    // forbidden room are refused alike.
    std::function<bool(uint64_t chatUser, const std::string& room)> party;
    // Who a taken call leg is: its user and its phone-call member id (the party's call id, as the
    // other parties' member records name it), from the dial string, key and the leg's own number;
    // zeros when unknown. Set: NOTIFY-JOIN carries both (words 19 and 22).
    struct LegMember {
        uint64_t userId = 0, memberId = 0;
    };
    std::function<LegMember(const std::string& dialString, const std::string& key, const std::string& number)>
        callMember;
    // The chat of a room (its dial string), as 32 hex digits; empty: none. Set: each leg that joins
    // the room hears of it as NOTIFY-CHAT-ID before its end of joining.
    std::function<std::string(const std::string& room)> roomChat;
    // The first session's id; the ids (each also the session's conference id) count up from it.
    uint32_t firstConferenceId = 1001;
    // How long a session may stay without a link before it expires.
    uint64_t detachedExpiryMs = 60000;
    // How long a session in a call whose link was cut (Link::End::Cut) may stay without a link,
    // when shorter than detachedExpiryMs.
    uint64_t cutExpiryMs = 5000;
    // Not 0: a session in a call whose client was heard neither on its link nor in the bridge (its
    // media or pings) for silentMs went silent, as a client whose network vanished does (no FIN, no
    // RST): its link is dropped and it expires at once, detached since it was last heard. A link
    // quiet for 2 s gets an RT "PING", which a live client answers ("PONG 1").
    uint64_t silentMs = 0;
    // A call leg whose party callMember named expired, after detachedMs without a link (the
    // service ends that party's call).
    std::function<void(const LegMember& leg, uint64_t detachedMs)> legExpired;
    // Monotonic milliseconds (tests set a manual clock and call expireDetached).
    std::function<uint64_t()> clock;
    // The data network's server that answers' screen-share lines name (port 0: those lines are
    // refused).
    Sdp::AnswerSettings::Screen dataNet;
    // Told on the I/O thread the name of each data-network conference a room is given (open) and
    // forgets when its last member leaves: the conferences the data network may let members join.
    std::function<void(const std::string& conferenceName, bool open)> dataNetConference;
    // Told on the I/O thread that a member (its conference session id) left the room of that
    // data-network conference: its nodes leave the conference too.
    std::function<void(const std::string& conferenceName, uint32_t session)> dataNetLeft;
};

struct SessionView {
    uint32_t sid = 0;
    uint32_t conferenceId = 0;
    std::string room;
    std::string userNumber;
    bool connected = false; // a link is attached
    bool inCall = false;    // answered with 200 and in its room
    std::string stopReason; // of the client's "<stoped>"
    uint32_t lastInId = 0;
    size_t unacked = 0;
    std::vector<std::string> rtLines;   // RT lines received, in order
    std::vector<uint32_t> duplicates;   // frame ids received again and skipped
    std::vector<std::string> responses; // "<status>" of the client's responses to re-offers
    std::string lastOffer;              // the SDP of the last invite
    std::string lastAnswer;             // the SDP of the last 200
    uint32_t invites = 0;
    uint32_t acks = 0; // "<ack>" messages received (each one answered)
};

class Server {
public:
    Server(DevService::Server& host, Settings settings);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    uint16_t port() const { return m_plain.port(); }
    uint16_t tlsPort() const { return m_tls.port(); }
    // The base URLs the client's line information names ("ws2sip.*" is appended).
    std::string url() const;
    std::string tlsUrl() const; // host "localhost", which the test certificate names
    const Settings& settings() const { return m_settings; }

    // The data network's server that answers' screen-share lines name from now on, and who is told
    // of the rooms' conferences (Settings::dataNetConference; empty: nobody).
    void setDataNet(const Sdp::AnswerSettings::Screen& dataNet,
                    std::function<void(const std::string& conferenceName, bool open)> conferences = {});
    // Knobs. The next count invites are answered 491.
    void refuseInvites(int count);
    // The next count RT request lines are answered with code (6: send again).
    void answerLines(int32_t code, int count);
    // The next count RT request lines get no RESPONSE at all.
    void swallowLines(int count);
    // The next count upgrades are answered with this status (a 3xx with a Location, or a refusal).
    void redirectUpgrades(int status, const std::string& location, int count = 1);
    // A "<redirect url=.. />" to the session (outside the frames).
    void redirect(uint32_t sid, const std::string& url);
    // A re-offer of the session's last answer with "c=IN IP4 0.0.0.0" (hold); the bridge holds the
    // session's audio (reaches nobody) until resumeReoffer.
    void holdReoffer(uint32_t sid);
    // Re-offers the last answer as it stood: the held media resume in the bridge.
    void resumeReoffer(uint32_t sid);
    // "<stoped reason=.. />" to the session.
    void stop(uint32_t sid, const std::string& reason);
    // Drops the session's TCP connection without a closing handshake.
    void dropTcp(uint32_t sid);
    // The next count client frames end their link (TCP dropped) before they are read or
    // acknowledged.
    void dropOnFrames(int count);
    // RT text to the session in a "<message>".
    void sendRT(uint32_t sid, const std::string& text);
    // Runs the expiry sweep now (it also runs every second).
    void expireDetached();
    // From now on a detached session expires after ms without a link.
    void setDetachedExpiry(uint64_t ms);
    // Direct-path orchestration for rooms of exactly two members in a call.
    void enableP2P(bool on);
    void p2pStop(const std::string& room, const std::string& media);
    void p2pClose(const std::string& room, const std::string& media);

    // A link made outside the listeners (an in-process client): linkHandlers() are the handlers
    // an accepted link gets; adopt() keeps the link made with them and starts it. I/O thread.
    Link::Handlers linkHandlers();
    void adopt(std::shared_ptr<Link> link);

    // Views.
    std::vector<SessionView> sessions() const;
    SessionView session(uint32_t sid) const;
    // The room's data-network conference id (random, told its members as NOTIFY-CONFERENCE), 0 when
    // it has none.
    uint64_t dataNetConference(const std::string& room) const;
    // The session id of the first session that dialled room, 0 when none.
    uint32_t sidInRoom(const std::string& room, size_t index = 0) const;
    uint32_t refusedHellos() const;
    uint32_t refusedUpgrades() const;
    uint32_t malformedFrames() const;
    uint32_t expiredSessions() const;
    // Every upgrade target asked for, in order (keys included: this is the test view).
    std::vector<std::string> upgradeTargets() const;

private:
    struct Session {
        uint32_t sid = 0, key = 0, rtpKey = 0;
        uint32_t conferenceId = 0;
        std::string room, userName, userNumber;
        uint64_t userId = 0, memberId = 0; // of a call leg, when callMember knows it
        // The mute words of the member's NOTIFY-MUTE and NOTIFY-JOIN lines ("False": not muted).
        std::string selfMute = "False", serverMute = "False";
        std::shared_ptr<Link> link;
        uint32_t outId = 0, lastIn = 0;
        SentFrames unacked;
        bool welcomed = false, inCall = false, ended = false;
        bool cutOff = false; // left too much unacknowledged: dropped, not resumed
        // The answer's keys of the audio and the video line, new whenever the bridge builds a new
        // context for the line (its packet indexes start over).
        std::string key80, key32, videoKey80, videoKey32;
        std::string gatewayUrl; // its own (Settings::gateway), else empty
        std::string stopReason;
        std::vector<std::string> rtLines;
        std::vector<uint32_t> duplicates;
        std::vector<std::string> responses;
        std::string lastOffer, lastAnswer;
        uint32_t invites = 0, acks = 0;
        std::map<std::string, std::string> p2pState; // media → last P2P-STATUS state
        uint16_t bridgePort = 0;                     // 0: not in the bridge
        int32_t bridgeSuite = 0;
        std::string bridgeClientKey; // base64 text of the offer's key the bridge holds
        uint64_t detachedSince = 0;  // clock time the last link went; 0 while one is attached
        bool cut = false;            // the last link was cut by its peer (Link::End::Cut)
        bool stoppedInCall = false;  // its client stopped it ("<stoped>") while it was in a call
        // Clock times its client was last heard on its link and in the bridge, and was pinged.
        uint64_t linkHeard = 0, mediaHeard = 0, pinged = 0;
        uint64_t mediaCount = 0; // the bridge's count of its packets when last read
        bool silent = false;     // its link was dropped as silent (Settings::silentMs)

        uint64_t joinSeq = 0; // order of joining the room's call; the lowest member hosts

        uint16_t bridgeVideoPort = 0; // 0: no video line in the bridge
        std::string bridgeVideoKey;   // base64 text of the offer's video key the bridge holds
        // The media list of the member's NOTIFY-SET_MEDIA lines, from its offer.
        std::string mediaList = "audio";
    };

    void accepted(boost::asio::ip::tcp::socket socket, bool tls);
    Link::Upgrade onUpgrade(Link& link, const std::string& target);
    void onMessage(Link& link, const std::string& message);
    void onClosed(Link& link);
    void handle(Session& s, const std::string& name, const std::map<std::string, std::string>& attrs,
                const std::string& text);
    void onHello(Session& s, const std::map<std::string, std::string>& attrs);
    void onInvite(Session& s, const std::string& sdp);
    void onRT(Session& s, const std::string& text);
    void onP2P(Session& s, const std::vector<std::string>& f);
    // "MUTE-SELF <request> <Strict|False> <own id> ..." and "MUTE <request> <Relaxed|False> <id>";
    // the RESPONSE code (403: a MUTE of another member by a member that does not host).
    int32_t onMute(Session& s, const std::vector<std::string>& f);
    // "DROP <request> <id>": the host takes that member out of the call; the RESPONSE code.
    int32_t onDrop(Session& s, const std::vector<std::string>& f);
    // "SET-GLIMVOTE <request> <session> <code>": the sender's reaction to every member of the room
    // as "NOTIFY-GLIMVOTE <sender's id>:<code>".
    void onReaction(Session& s, const std::vector<std::string>& f);
    bool hosts(const Session& s);
    // Puts the session's audio into the bridge (again when its key or suite changed; a re-offer
    // that changes only the video keeps the audio line and its SRTP context); the port, 0 when the
    // offer has no audio, throws when the bridge has no port free.
    uint16_t placeInBridge(Session& s, const Sdp::Offer& offer, Sdp::AnswerSettings& as);
    void leaveBridge(Session& s);
    void join(Session& s);
    void leave(Session& s);
    void sendBody(Session& s, const std::string& body);
    void cutOff(Session& s);
    void sendLines(Session& s, const std::vector<std::string>& lines);
    std::string joinLine(const Session& s) const;
    // "NOTIFY-SET_MEDIA <id> <list>"; announceMedia sends it to the others of the member's room
    // (its list changed, or it joined with more than audio).
    static std::string setMediaLine(const Session& s);
    void announceMedia(Session& s);
    std::vector<Session*> members(const std::string& room);
    Session* find(uint32_t sid);
    SessionView view(const Session& s) const;
    void maybeStartP2P(const std::string& room);
    // The member presents its screen or no longer does: the room hears of the change.
    void syncPresenting(Session& s, bool on);
    uint64_t now() const;
    // How long the session may stay without a link (detachedExpiryMs, or cutExpiryMs after a cut).
    uint64_t expiryOf(const Session& s) const;
    // Pings the quiet links of sessions in a call and drops those silent for silentMs.
    void checkSilence(uint64_t t);
    void sweep();
    void armSweep();

    DevService::Server& m_host;
    uint64_t m_joins = 0;
    Settings m_settings;
    AccountStore m_accounts;
    Listener m_plain, m_tls;
    std::map<uint32_t, Session> m_sessions;
    std::map<Link*, std::shared_ptr<Link>> m_links;
    uint32_t m_nextConference;
    int m_refuse491 = 0, m_answerCount = 0, m_swallow = 0, m_redirectCount = 0, m_dropFrames = 0;
    int32_t m_answerCode = 0;
    int m_redirectStatus = 302;
    std::string m_redirectLocation;
    bool m_p2p = false;
    std::vector<std::string> m_targets;
    uint32_t m_refusedHellos = 0, m_refusedUpgrades = 0, m_malformed = 0, m_expired = 0;
    boost::asio::steady_timer m_sweepTimer;
    ScreenShare m_screens;
    HelloStrikes m_strikes;
};

} // namespace DevService::Sbc
