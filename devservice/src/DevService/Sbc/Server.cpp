/*
 * Runs conference call signalling over WebSocket links: an upgrade makes or resumes a session, its
 * frames are acknowledged and dispatched, and hello, invite and text lines take it into a room
 * whose members are told of each other. A session outlives its link: it is kept detached, to be
 * resumed, until a sweep run every second expires it. Framed output goes through sendBody, which
 * numbers it and keeps it until acknowledged. Public methods reach the state through m_host.call;
 * the private ones take no such step and expect to be run from there or from a handler.
 */
#include "DevService/Sbc/Server.h"

#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "DevService/Sbc/Sdp.h"
#include "DevService/Sbc/Xfl.h"
#include "SDES.h"
#include "Utils/Clock.h"
#include "Utils/functions.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace DevService::Sbc {

namespace {

// The RESPONSE code of a MUTE or DROP of another member from a member that does not host.
constexpr int32_t kRefusedNotHost = 403;
// A link of a session in a call quiet for this long gets an RT "PING" (Settings::silentMs).
constexpr uint64_t kPingAfterMs = 2000;

// Draws a random non-zero value for a session's keys; a failed draw throws instead of going on
// with the zero it started from.
uint32_t random32()
{
    uint32_t v = 0;
    while (v == 0)
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1)
            throw std::runtime_error("no random bytes");
    return v;
}

// Splits at runs of whitespace, so no field is empty and a quoted name with a space counts as
// several. "MUTE 7 Strict 12" gives four fields, with the request number in f[1].
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Control characters (a line break among them) would let a member's name or number end an RT
// line the SBC relays and write lines of its own.
bool hasControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// A relayed text as one unquoted RT field: spaces and quotes would split or shift the fields.
std::string oneField(std::string text)
{
    // Bytes from 0x80 up stay, so UTF-8 text survives; the cast is needed where char is signed, as
    // they would compare below 0x20 there. "12 34" becomes "12_34".
    for (char& c : text)
        if (c == ' ' || c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    return text;
}

// The records a session keeps for its views hold the latest entries only, each cut to a length,
// so what a client sends cannot grow the service without bound.
constexpr size_t kKeptRecords = 256;
constexpr size_t kKeptRecordLength = 1024;

template <typename T>
void keep(std::vector<T>& records, T record)
{
    // Only text has a length to cut; the records of frame ids skip this at compile time.
    if constexpr (std::is_same_v<T, std::string>)
        if (record.size() > kKeptRecordLength) record.resize(kKeptRecordLength);
    // Room is made before the push: with 256 records kept, 256 - 256 + 1 = 1 goes from the front,
    // and the new one makes 256 again.
    if (records.size() >= kKeptRecords) records.erase(records.begin(), records.begin() + (records.size() - kKeptRecords + 1));
    records.push_back(std::move(record));
}

// Splits at CR or LF and leaves out empty pieces, so a CRLF yields no blank line; text after the
// last break still counts as a line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

} // namespace

// The settings parameter is moved from in the initialiser list, so everything after it reads
// m_settings. Both listeners hand their sockets to accepted(), the flag telling it whether the
// link speaks TLS.
Server::Server(DevService::Server& host, Settings settings)
    : m_host(host),
      m_settings(std::move(settings)),
      m_accounts(host.store()),
      m_plain(host.io(), host.options().host, m_settings.port, "sbc", host.options().acceptBackoff,
              [this](boost::asio::ip::tcp::socket s) { accepted(std::move(s), false); }),
      m_tls(host.io(), host.options().host, m_settings.tlsPort, "sbc tls", host.options().acceptBackoff,
            [this](boost::asio::ip::tcp::socket s) { accepted(std::move(s), true); }),
      m_nextConference(m_settings.firstConferenceId),
      m_sweepTimer(host.io()),
      m_screens([this](uint64_t conference, bool open) {
          // The hook is looked up at each call, so one set later by setDataNet is the one that
          // runs.
          if (m_settings.dataNetConference) m_settings.dataNetConference(ScreenShare::dataNetName(conference), open);
      })
{
    // A clock given in the settings wins; otherwise monotonic time serves, so setting the wall
    // clock moves no expiry.
    if (!m_settings.clock) m_settings.clock = [] { return Utils::monotonicMs(); };
    // The variable can only switch plain media on, and only with exactly YES; any other value
    // leaves the setting as given. With it on, onInvite no longer answers 488 to an offer of plain
    // media.
    if (const char* plain = std::getenv("DEVSERVICE_PLAIN_MEDIA"); plain && std::string(plain) == "YES")
        m_settings.plainMedia = true;
    m_host.call([this] { armSweep(); });
}

Server::~Server()
{
    // No handler of this server may run once it is gone. The listeners stop, the sweep is
    // cancelled and every link ends, its handlers with it. What had completed before (a sweep
    // whose time came, which arms the next; an accept, which adopts a link) runs before the next
    // turn, which cancels and ends what it made again; later completions find nothing to do.
    const auto dropAll = [this] {
        m_sweepTimer.cancel();
        // The map is emptied before the drops, so an onClosed raised by one of them changes
        // m_links and not the map being walked.
        auto links = std::move(m_links);
        m_links.clear();
        for (auto& [raw, link] : links) link->drop();
        for (auto& [sid, s] : m_sessions)
            if (auto link = std::move(s.link)) link->drop();
    };
    m_host.call([&] {
        m_plain.close();
        m_tls.close();
        dropAll();
    });
    m_host.call([&] {
        dropAll();
        // The gateway's sessions are closed while m_sessions still lists their ids.
        if (m_settings.gateway)
            for (const auto& [sid, s] : m_sessions) m_settings.gateway->closeSession(sid);
        m_sessions.clear();
    });
}

std::string Server::url() const
{
    return "ws://" + m_host.options().host + ":" + std::to_string(port()) + "/";
}

std::string Server::tlsUrl() const
{
    return "wss://localhost:" + std::to_string(tlsPort()) + "/";
}

// The handlers hold a bare this, which is why the destructor has to end every link before the
// server goes.
Link::Handlers Server::linkHandlers()
{
    Link::Handlers h;
    h.onUpgrade = [this](Link& l, const std::string& t) { return onUpgrade(l, t); };
    h.onMessage = [this](Link& l, const std::string& m) { onMessage(l, m); };
    h.onClosed = [this](Link& l) { onClosed(l); };
    return h;
}

// The link is entered in m_links before it starts, because onUpgrade looks its shared pointer up
// there to hand it to a session.
void Server::adopt(std::shared_ptr<Link> link)
{
    m_links[link.get()] = link;
    link->start();
}

void Server::accepted(boost::asio::ip::tcp::socket socket, bool tls)
{
    adopt(makeLink(std::move(socket), tls ? &m_host.tls() : nullptr, linkHandlers()));
}

// Decides an upgrade by its target: a redirect while some are pending, a new session for
// "/ws2sip.new", else the resume of the session named by sid and key. An empty result accepts, a
// status turns away. The session is changed only after sid, state and key have all passed, so a
// refused resume leaves it and its present link alone.
Link::Upgrade Server::onUpgrade(Link& link, const std::string& fullTarget)
{
    keep(m_targets, fullTarget);
    // The base path before "ws2sip." is any (a redirect may name another one).
    const size_t base = fullTarget.rfind("/ws2sip.");
    if (base == std::string::npos) {
        ++m_refusedUpgrades;
        return {404, {}};
    }
    // "/any/path/ws2sip.17?key=5" becomes "/ws2sip.17?key=5".
    const std::string target = fullTarget.substr(base);
    // Redirects apply to new sessions and resumes alike; each uses up one of the count and is not
    // added to the refused upgrades.
    if (m_redirectCount > 0) {
        --m_redirectCount;
        return {m_redirectStatus, m_redirectLocation};
    }
    if (target == "/ws2sip.new") {
        Session s;
        // A session's id is also its conference session id, as the client's media takes it from
        // the welcome and its attendee list from the answer: 28 bits, counted up.
        do s.sid = m_nextConference++ & 0x0FFFFFFF;
        while (s.sid == 0 || m_sessions.count(s.sid));
        // key is what a resume has to show; rtpKey goes to the bridge with the session's audio.
        // The client gets both in the welcome.
        s.key = random32();
        s.rtpKey = random32();
        // A key of its own for each pairing of audio or video with a suite; placeInBridge replaces
        // those of a line it builds anew.
        for (std::string* key : {&s.key80, &s.key32, &s.videoKey80, &s.videoKey32}) *key = Sdp::newKey();
        if (m_settings.gateway) {
            std::vector<std::string> peers = m_settings.gatewayPeers;
            // With no peers configured the data net's address and port stand in; when its port is
            // 0 too, the gateway gets an empty list.
            if (peers.empty() && m_settings.dataNet.port)
                peers.push_back(m_settings.dataNet.address + ":" + std::to_string(m_settings.dataNet.port));
            s.gatewayUrl = m_settings.gateway->openSession(s.sid, std::move(peers));
        }
        link.sid = s.sid;
        s.link = m_links[&link];
        // Zero marks a session that has a link, so a detached one is stamped with at least 1 even
        // if the clock reads 0.
        s.detachedSince = 0;
        s.linkHeard = now();
        m_sessions[s.sid] = std::move(s);
        return {};
    }
    // "/ws2sip.<sid>?key=<key>" with an optional "&mode=replace".
    const std::string prefix = "/ws2sip.";
    const size_t q = target.find("?key=");
    uint32_t sid = 0, key = 0;
    // For "/ws2sip.17?key=99&mode=replace" rest is "99&mode=replace" and amp is 2, so replace
    // becomes true and rest is cut to "99". Any other text from the ampersand on is a 400. Without
    // "?key=" rest stays empty and the check below refuses.
    std::string rest = q == std::string::npos ? std::string() : target.substr(q + 5);
    bool replace = false;
    const size_t amp = rest.find('&');
    if (amp != std::string::npos) {
        replace = rest.substr(amp) == "&mode=replace";
        if (!replace) {
            ++m_refusedUpgrades;
            return {400, {}};
        }
        rest = rest.substr(0, amp);
    }
    if (target.rfind(prefix, 0) != 0 || q == std::string::npos ||
        !Utils::parseDecimal32(target.substr(prefix.size(), q - prefix.size()), sid) ||
        !Utils::parseDecimal32(rest, key)) {
        ++m_refusedUpgrades;
        return {404, {}};
    }
    // A source that keeps guessing keys is refused unchecked for a while, as its hellos are.
    const uint64_t t = now();
    if (m_strikes.shutOut(link.source, t)) {
        ++m_refusedUpgrades;
        return {403, {}};
    }
    Session* s = find(sid);
    // A session that ended or was cut off is answered like an unknown one.
    if (!s || s->ended || s->cutOff) {
        ++m_refusedUpgrades;
        return {404, {}};
    }
    if (s->key != key) {
        m_strikes.refused(link.source, t);
        ++m_refusedUpgrades;
        return {403, {}};
    }
    // The client may be back before the loss of its old link was noticed. On a replace the old
    // client is told first, outside any frame, and closed in order; on a plain resume the old link
    // is just dropped.
    if (s->link && s->link.get() != &link) {
        if (replace && s->link->open()) {
            s->link->send("<replaced />");
            s->link->close();
        } else {
            s->link->drop();
        }
    }
    // From here an onClosed of the old link no longer matches s->link, and one that already ran
    // during the drop is undone by setting detachedSince to 0.
    link.sid = sid;
    s->link = m_links[&link];
    s->detachedSince = 0;
    s->linkHeard = now();
    if (replace) {
        // Another client takes the session over: its frames are numbered from 1 and it has
        // nothing of the old client's to acknowledge.
        s->lastIn = 0;
        // Cleared so that the new client is not sent, on a later resume, frames that were meant
        // for the old one.
        s->unacked.clear();
        return {};
    }
    // Everything the client has not acknowledged goes out again, oldest first.
    if (s->inCall)
        std::cerr << "sbc: session " << sid << " resumed, " << s->unacked.size() << " frames sent again\n";
    // These are the stored texts under their first ids, sent on the link directly: sendBody would
    // number and keep them a second time.
    for (const auto& [id, message] : s->unacked) link.send(message);
    return {};
}

uint64_t Server::now() const
{
    return m_settings.clock();
}

void Server::armSweep()
{
    m_sweepTimer.expires_after(std::chrono::seconds(1));
    m_sweepTimer.async_wait([this](const boost::system::error_code& ec) {
        // A cancelled wait reports an error and arms nothing more, which is how the destructor
        // ends the chain. Otherwise the next wait starts after sweep() has returned, so sweeps do
        // not overlap.
        if (ec) return;
        sweep();
        armSweep();
    });
}

// Expires the sessions detached for longer than expiryOf allows. Silence is checked first, so a
// leg found silent can expire in the same run. Ids are gathered before anything is removed,
// because erasing inside the loop would break its iteration.
void Server::sweep()
{
    const uint64_t t = now();
    m_strikes.forgetOld(t);
    if (m_settings.silentMs) checkSilence(t);
    std::vector<uint32_t> gone;
    for (auto& [sid, s] : m_sessions)
        if (!s.link && s.detachedSince && t - s.detachedSince >= expiryOf(s)) gone.push_back(sid);
    for (uint32_t sid : gone) {
        Session* s = find(sid);
        if (!s) continue;
        // A leg its client stopped outside a call, or whose party has a live leg again, lost nothing.
        bool lost = s->memberId && (!s->ended || s->stoppedInCall);
        for (const auto& [other, o] : m_sessions)
            lost = lost && !(other != sid && o.memberId == s->memberId && !o.ended && o.link);
        std::cerr << "sbc: session " << sid << " expired without a link ("
                  << (lost ? "its party's call ends" : s->ended ? "stopped by its client" : "not a lost call leg")
                  << ")\n";
        // Copied out now, as the session is erased before legExpired is told of the leg.
        const Settings::LegMember leg{s->userId, s->memberId};
        const uint64_t detached = t - s->detachedSince;
        // Runs while the session is still in the map, so the room, the screen state and the bridge
        // let go of it before its entry is freed.
        leave(*s);
        if (m_settings.gateway) m_settings.gateway->closeSession(sid);
        m_sessions.erase(sid);
        ++m_expired;
        if (lost && m_settings.legExpired) m_settings.legExpired(leg, detached);
    }
}

// Finds sessions in a call from which neither the link nor the bridge has heard for silentMs and
// detaches them; a dead connection may otherwise look open for long. Quiet links are sent a PING
// before that, to draw a sign of life.
void Server::checkSilence(uint64_t t)
{
    for (auto& [sid, s] : m_sessions) {
        if (!s.link || !s.inCall || s.ended) continue;
        if (m_settings.bridge && s.bridgePort) {
            const auto v = m_settings.bridge->view(sid);
            // Only a change of the sum matters, so pings count as life as much as media do. The
            // first term is widened so that the addition is done in 64 bits. The time noted is
            // that of the sweep that saw the change, not of the packet.
            const uint64_t count = uint64_t(v.rtpRecv) + v.rtcpRecv + v.rtpPings + v.rtcpPings + v.gatewayPackets;
            if (count != s.mediaCount) {
                s.mediaCount = count;
                s.mediaHeard = t;
            }
        }
        const uint64_t heard = std::max(s.linkHeard, s.mediaHeard);
        // The first test keeps the unsigned subtraction from wrapping when something was heard at
        // or after t.
        if (t > heard && t - heard >= m_settings.silentMs) {
            std::cerr << "sbc: session " << sid << " went silent in a call (nothing heard for " << t - heard
                      << " ms), its link is dropped\n";
            s.silent = true;
            // Dated back to when it was last heard, so the silence counts towards the expiry. With
            // silentMs 6000 and the last sign at 10000, the check at 16000 writes 10000 here, and
            // sweep() then finds 6000 ms gone and expires the session at once.
            s.detachedSince = std::max<uint64_t>(heard, 1);
            // The link is taken off the session before it is dropped: its onClosed then no longer
            // matches and cannot overwrite detachedSince with a later time.
            const auto link = std::move(s.link);
            link->drop();
        } else if (t >= s.linkHeard + kPingAfterMs && t >= s.pinged + kPingAfterMs) {
            // Reached when both the last message and the last PING are 2000 ms back, so a quiet
            // link gets no more than one in that time. Media do not hold it back. The PING is an
            // ordinary frame, and its acknowledgement renews linkHeard in onMessage.
            s.pinged = t;
            sendLines(s, {"PING"});
        }
    }
}

// Picks how long a session may stay detached, the first match winning: silentMs after a silence in
// a call, the shorter of the two expiries after a cut or a stop in a call, else detachedExpiryMs.
// With cutExpiryMs 10000 and detachedExpiryMs 5000 a cut leg gets 5000.
uint64_t Server::expiryOf(const Session& s) const
{
    if (s.silent && s.inCall && !s.ended) return m_settings.silentMs;
    if ((s.cut && s.inCall && !s.ended) || s.stoppedInCall)
        return std::min(m_settings.cutExpiryMs, m_settings.detachedExpiryMs);
    return m_settings.detachedExpiryMs;
}

// Runs a sweep at once instead of waiting for the timer; sessions still within their time stay.
void Server::expireDetached()
{
    m_host.call([this] { sweep(); });
}

// Also holds for sessions already detached, since each sweep works out the limit anew.
void Server::setDetachedExpiry(uint64_t ms)
{
    m_host.call([&] { m_settings.detachedExpiryMs = ms; });
}

uint32_t Server::expiredSessions() const
{
    return m_host.call([&] { return m_expired; });
}

// Gives null for an unknown id. The pointer leads into m_sessions and must not be used once that
// session is erased.
Server::Session* Server::find(uint32_t sid)
{
    auto it = m_sessions.find(sid);
    return it == m_sessions.end() ? nullptr : &it->second;
}

void Server::onClosed(Link& link)
{
    Session* s = find(link.sid);
    // A link that was replaced, or taken off by checkSilence, fails this test, so its late end
    // does not detach the session again.
    if (s && s->link.get() == &link) {
        s->link.reset();
        s->detachedSince = std::max<uint64_t>(now(), 1);
        // Tells a connection that broke from one closed in order; expiryOf may give the first less
        // time during a call.
        s->cut = link.end() == Link::End::Cut;
        if (s->inCall && !s->ended)
            std::cerr << "sbc: session " << s->sid << " lost its link in a call"
                      << (s->cut ? " (cut without a close)" : "") << ", expires in " << expiryOf(*s) << " ms\n";
    }
    // The link is still running the handler that brought us here, so its last reference must not
    // go now: the posted empty handler holds it until a later turn. If the destructor has emptied
    // the map, the lookup makes an empty entry, which the erase removes again.
    auto keep = m_links[&link];
    m_links.erase(&link);
    m_host.post([keep] {});
}

// Takes one message of a link: a bare acknowledgement is answered with one, a frame is
// acknowledged and its elements handled in order. A message that does not parse as a frame costs
// the client its link but not its session.
void Server::onMessage(Link& link, const std::string& message)
{
    Session* s = find(link.sid);
    // A link the session has left behind is not heard any more, so it can neither renew linkHeard
    // nor move lastIn.
    if (!s || s->link.get() != &link) return;
    s->linkHeard = now();
    if (auto ack = Xfl::parseAck(message)) {
        ++s->acks;
        s->unacked.acknowledge(*ack);
        link.send(Xfl::ack(s->lastIn));
        return;
    }
    // The frame is dropped unread, before its ack or id is taken, so the client sees it
    // unacknowledged and has to send it again on a resume.
    if (m_dropFrames > 0) {
        --m_dropFrames;
        link.drop();
        return;
    }
    auto frame = Xfl::parseFrame(message);
    if (!frame) {
        ++m_malformed;
        link.drop();
        return;
    }
    // Taken before the duplicate test, as a frame sent again can still acknowledge something new.
    s->unacked.acknowledge(frame->ack);
    // With lastIn 5, a frame 5 coming again is only recorded and acknowledged with 5, so a request
    // in it is not carried out twice; a frame 6 goes on.
    if (frame->id <= s->lastIn) {
        keep(s->duplicates, frame->id);
        link.send(Xfl::ack(s->lastIn));
        return;
    }
    // Moved before the elements are handled, so the frames they bring about already acknowledge
    // this one.
    s->lastIn = frame->id;
    link.send(Xfl::ack(s->lastIn));
    // The id is kept and looked up for every element, so a session gone after one of them stops
    // the rest instead of leaving a dangling reference.
    const uint32_t sid = s->sid;
    for (const Xfl::Element& e : frame->elements) {
        Session* cur = find(sid);
        if (!cur) return;
        handle(*cur, e.name, e.attrs, e.text);
    }
}

// Hands an element to its method by name. Until the hello is accepted everything else is ignored,
// and an unknown name is passed over without an answer.
void Server::handle(Session& s, const std::string& name, const std::map<std::string, std::string>& attrs,
                    const std::string& text)
{
    if (name == "hello") return onHello(s, attrs);
    if (!s.welcomed) return; // nothing before the hello
    if (name == "invite") return onInvite(s, text);
    if (name == "message") return onRT(s, text);
    if (name == "response") {
        auto st = attrs.find("status");
        keep(s.responses, st == attrs.end() ? std::string() : st->second);
        return;
    }
    if (name == "stoped") {
        auto r = attrs.find("reason");
        s.stopReason = r == attrs.end() ? std::string() : r->second;
        // Read before leave() clears inCall: sweep() and expiryOf() use it later to tell a leg
        // stopped during a call from one stopped outside.
        s.stoppedInCall = s.inCall;
        leave(s);
        // The session stays in the map, barred from a resume, until its link has gone and its time
        // is up.
        s.ended = true;
        return;
    }
}

// Admits a session by one of two ways: callLine accepts the room and token, or, with checkToken
// on, the number and token match an account and the party hook, if set, lets its user into the
// room. With checkToken off, a hello passes when its source is not shut out and its name, number
// and room hold no control characters.
void Server::onHello(Session& s, const std::map<std::string, std::string>& a)
{
    auto get = [&](const char* k) {
        auto it = a.find(k);
        return it == a.end() ? std::string() : it->second;
    };
    // Each value has two attribute names; the second is read when the first is absent or empty.
    const std::string number = get("userNumber").empty() ? get("fromNumber") : get("userNumber");
    const std::string room = get("toNumber").empty() ? get("to") : get("toNumber");
    const std::string token = get("userToken");
    const std::string userName = get("userName").empty() ? get("fromName") : get("userName");
    const uint64_t t = now();
    const std::string source = s.link ? s.link->source : std::string();
    const bool shutOut = m_strikes.shutOut(source, t);
    bool taken = !shutOut && !hasControl(userName) && !hasControl(number) && !hasControl(room);
    const bool callLeg = taken && !token.empty() && m_settings.callLine && m_settings.callLine(room, token);
    if (taken && !callLeg && m_settings.checkToken) {
        const auto account = m_accounts.byChatToken(number, token);
        taken = account.has_value();
        if (taken && m_settings.party) {
            // An account without a chat user is put to the party check as user 0.
            const uint64_t user = m_accounts.chatUser(account->subscriptionId).value_or(0);
            taken = m_settings.party(user, room);
        }
    }
    if (!taken) {
        // A hello refused because of a running shut-out adds no strike of its own.
        if (!shutOut) m_strikes.refused(source, t);
        ++m_refusedHellos;
        sendBody(s, Xfl::element("stoped", {{"reason", "forbidden"}}));
        if (s.link) s.link->close();
        s.ended = true;
        return;
    }
    s.room = room;
    s.userName = userName;
    s.userNumber = number;
    // Without these ids joinLine falls back on the number for the subscription, and sweep() does
    // not report the leg as lost, since memberId stays 0.
    if (callLeg && m_settings.callMember) {
        const Settings::LegMember member = m_settings.callMember(room, token, number);
        s.userId = member.userId;
        s.memberId = member.memberId;
    }
    s.welcomed = true;
    std::vector<std::pair<std::string, std::string>> w = {{"version", std::to_string(m_settings.version)},
                                                          {"sid", std::to_string(s.sid)},
                                                          {"key", std::to_string(s.key)},
                                                          {"rtpKey", std::to_string(s.rtpKey)}};
    // The address the gateway gave this session goes before the configured one; with neither, the
    // attribute is left out.
    const std::string& gateway = s.gatewayUrl.empty() ? m_settings.gatewayUrl : s.gatewayUrl;
    if (!gateway.empty()) w.emplace_back("gwURL", gateway);
    if (!m_settings.stunAddress.empty()) w.emplace_back("stun", m_settings.stunAddress);
    sendBody(s, Xfl::element("welcome", w));
}

namespace {

// What a member's offer says it carries, as the conference's media lists write it: audio, and
// video ("video:p" while it sends its camera, "video" while it only receives).
std::string mediaListOf(const Sdp::Offer& offer)
{
    std::string list = "audio";
    for (const Sdp::Media& m : offer.media) {
        // In SDP a port of 0 marks a line that is off, so it counts as absent. The first live
        // video line decides: "recvonly" gives "audio,video", "sendrecv" gives "audio,video:p".
        if (m.name != "video" || m.port == 0 || m.direction == "inactive") continue;
        list += m.direction == "recvonly" ? ",video" : ",video:p";
        break;
    }
    return list;
}

} // namespace

// Answers an offer, the first or a later one: 491 while refusals are pending, 400 when it does not
// parse, 488 for plain media that is not allowed or when no answer can be made, 503 when the
// bridge throws. These return before the room is touched, so a refusal neither joins the session
// nor takes it out. After the 200 it joins, or its changed media are announced.
void Server::onInvite(Session& s, const std::string& sdp)
{
    s.lastOffer = sdp;
    ++s.invites;
    if (m_refuse491 > 0) {
        --m_refuse491;
        sendBody(s, Xfl::element("response", {{"status", "491"}}));
        return;
    }
    auto offer = Sdp::parse(sdp);
    if (!offer) {
        sendBody(s, Xfl::element("response", {{"status", "400"}}));
        return;
    }
    if (!m_settings.plainMedia && Sdp::offersPlainMedia(*offer)) {
        sendBody(s, Xfl::element("response", {{"status", "488"}}));
        return;
    }
    // The conference id is the session's own id and stays the same over later offers; the first
    // offer to get this far has the 180 sent ahead of its 200.
    const bool first = s.conferenceId == 0;
    if (first) s.conferenceId = s.sid;
    Sdp::AnswerSettings as;
    as.address = m_settings.mediaAddress;
    as.port = m_settings.mediaPort;
    as.connectionId = s.conferenceId;
    as.key80 = s.key80;
    as.key32 = s.key32;
    as.videoKey80 = s.videoKey80;
    as.videoKey32 = s.videoKey32;
    as.screen = m_settings.dataNet;
    std::string answer;
    // Built before the bridge is asked, so an offer that cannot be answered ends here without
    // having taken a port.
    try {
        answer = Sdp::answer(*offer, as);
    } catch (const std::exception&) {
        sendBody(s, Xfl::element("response", {{"status", "488"}}));
        return;
    }
    if (m_settings.bridge) {
        uint16_t port = 0;
        try {
            port = placeInBridge(s, *offer, as);
        } catch (const std::exception& e) {
            std::cerr << "sbc: no bridge port for session " << s.sid << ": " << e.what() << "\n";
            sendBody(s, Xfl::element("response", {{"status", "503"}}));
            return;
        }
        // The placement may have renewed the keys in as, so the answer is written again to carry
        // them along with the bridge's host and ports. Port 0 means the offer has no live audio
        // line, and the first answer stands.
        if (port) {
            as.address = m_settings.bridge->host();
            as.port = port;
            as.videoPort = s.bridgeVideoPort;
            answer = Sdp::answer(*offer, as);
        }
    }
    s.lastAnswer = answer;
    if (first) sendBody(s, Xfl::element("response", {{"status", "180"}}));
    sendBody(s, Xfl::element("response", {{"status", "200"}}, answer));
    const std::string media = mediaListOf(*offer);
    const bool mediaChanged = media != s.mediaList;
    s.mediaList = media;
    // mediaList is already the new one here. A join line says "audio" whatever the member carries,
    // so a newcomer with video needs the extra media line.
    if (!s.inCall) {
        join(s);
        if (s.mediaList != "audio") announceMedia(s);
    } else if (mediaChanged) {
        announceMedia(s);
    }
    // Comes after the join, so that the presenter is itself among the members who get the line.
    syncPresenting(s, m_settings.dataNet.port && Sdp::presentsScreen(*offer));
}

// Passes a change of presenter on to the room; an empty line from setPresenting means there is
// nothing to tell. Members are those in the call, so a session that is leaving, with inCall
// already cleared, does not get the line.
void Server::syncPresenting(Session& s, bool on)
{
    // A presenter taken over hears of it by the new one's start line.
    const std::string line = m_screens.setPresenting(s.room, s.conferenceId, on);
    if (line.empty()) return;
    std::cerr << "sbc: session " << s.sid << (on ? " presents its screen to " : " no longer presents to ")
              << members(s.room).size() << " members\n";
    for (Session* m : members(s.room)) sendLines(*m, {line});
}

// Session 17 sending its camera gives "NOTIFY-SET_MEDIA 17 audio,video:p".
std::string Server::setMediaLine(const Session& s)
{
    return "NOTIFY-SET_MEDIA " + std::to_string(s.conferenceId) + " " + s.mediaList;
}

void Server::announceMedia(Session& s)
{
    const std::string line = setMediaLine(s);
    for (Session* m : members(s.room))
        if (m != &s) sendLines(*m, {line});
}

namespace {

// A key text of a crypto line; a text that is no base64 ends the placement in the bridge.
std::string decodedKey(const std::string& text)
{
    auto key = qv::base64Decode(text);
    if (!key) throw std::runtime_error(toString(key.error()));
    return std::move(key).value();
}

// The bridge's keys of a media line: its kept crypto line's key and the SBC's own of that suite;
// plain when it has none. keyText: the offer's key as written.
Media::ConferenceBridge::Keys bridgeKeys(const Sdp::Media& m, const Sdp::AnswerSettings& as, std::string& keyText)
{
    Media::ConferenceBridge::Keys keys;
    keyText.clear();
    // With no crypto line chosen, the keys stay unset and keyText empty, so two plain offers in a
    // row compare as unchanged in placeInBridge.
    if (const Sdp::Crypto* c = Sdp::chosenCrypto(m, as)) {
        // Any suite but the 80 one is taken for the 32 one, so chosenCrypto must pick from these
        // two only.
        const bool suite80 = c->suite == "AES_CM_128_HMAC_SHA1_80";
        keys.suite = suite80 ? qv::CS_AES_CM_128_HMAC_SHA1_80 : qv::CS_AES_CM_128_HMAC_SHA1_32;
        keys.clientKey = decodedKey(c->key);
        keys.bridgeKey = decodedKey(Sdp::answerKey(m, as, c->suite));
        keyText = c->key;
    }
    return keys;
}

// Called before a set of keys is assigned anew and once the bridge has been given them, so that no
// key bytes linger in freed memory.
void wipeKeys(Media::ConferenceBridge::Keys& keys)
{
    qv::wipeSecret(keys.clientKey);
    qv::wipeSecret(keys.bridgeKey);
}

// New answer keys of a line whose bridge context is built anew: a context starts its packet
// indexes over, and an index used again under an old key repeats that key's keystream.
void renewKeys(std::string& key80, std::string& key32)
{
    qv::wipeSecret(key80);
    qv::wipeSecret(key32);
    key80 = Sdp::newKey();
    key32 = Sdp::newKey();
}

} // namespace

// Puts the session's media into the bridge and returns its audio port, or 0 when the offer has no
// live audio. What was placed before is compared with the offer: unchanged audio keeps its context
// and at most the video is redone, while changed audio leaves the bridge and both lines are placed
// anew. Renewed keys go into the session and into as, because the caller's second answer must
// carry the keys the bridge uses.
uint16_t Server::placeInBridge(Session& s, const Sdp::Offer& offer, Sdp::AnswerSettings& as)
{
    const Sdp::Media* audio = nullptr;
    const Sdp::Media* video = nullptr;
    for (const Sdp::Media& m : offer.media) {
        // The first line of each kind counts, and a port of 0 marks one that is off.
        if (!audio && m.name == "audio" && m.port != 0) audio = &m;
        if (!video && m.name == "video" && m.port != 0) video = &m;
    }
    if (!audio) return 0;
    std::string clientKeyText, videoKeyText;
    auto keys = bridgeKeys(*audio, as, clientKeyText);
    Media::ConferenceBridge::Keys videoKeys;
    if (video) videoKeys = bridgeKeys(*video, as, videoKeyText);
    // An offered video is unchanged if one is placed under the same key text; with none offered,
    // it is unchanged if none is placed.
    const bool sameVideo = video ? s.bridgeVideoPort && s.bridgeVideoKey == videoKeyText : !s.bridgeVideoPort;
    // The session's video line as the offer's video (none: closed).
    const auto placeVideo = [&] {
        qv::wipeSecret(s.bridgeVideoKey);
        s.bridgeVideoKey.clear();
        if (!video) {
            m_settings.bridge->removeVideo(s.sid);
            s.bridgeVideoPort = 0;
            return;
        }
        renewKeys(s.videoKey80, s.videoKey32);
        as.videoKey80 = s.videoKey80;
        as.videoKey32 = s.videoKey32;
        // The keys taken earlier hold the old answer key. They are taken again after the renewal,
        // or the bridge would work with a key that the answer does not name.
        wipeKeys(videoKeys);
        videoKeys = bridgeKeys(*video, as, videoKeyText);
        // The video answer keeps every offered codec; the first is the one relayed packets name.
        const int32_t payload = video->payloads.empty() ? 0 : static_cast<int32_t>(video->payloads[0]);
        s.bridgeVideoPort = m_settings.bridge->addVideo(s.sid, videoKeys, payload);
        s.bridgeVideoKey = videoKeyText;
    };
    const bool sameAudio = s.bridgePort && s.bridgeSuite == keys.suite && s.bridgeClientKey == clientKeyText;
    if (sameAudio) {
        // The audio line keeps its port and its SRTP context: the client goes on with its stream
        // under the same key, rollover counter included, which a new context would not know.
        if (!sameVideo) placeVideo();
        wipeKeys(keys);
        wipeKeys(videoKeys);
        return s.bridgePort;
    }
    // Returns at once for a session not placed yet. For a placed one it also forgets the video,
    // which is why the video is placed again below without comparing.
    leaveBridge(s);
    renewKeys(s.key80, s.key32);
    as.key80 = s.key80;
    as.key32 = s.key32;
    wipeKeys(keys);
    keys = bridgeKeys(*audio, as, clientKeyText);
    const int32_t payload = static_cast<int32_t>(Sdp::answeredAudioPayload(*audio));
    s.bridgePort = m_settings.bridge->addParticipant(s.room, s.sid, s.rtpKey, keys, payload, s.conferenceId);
    // A mute outlives the change of context: the bridge has to be told again for the new
    // participant.
    if (s.serverMute != "False") m_settings.bridge->setMuted(s.sid, true);
    // Noted only after addParticipant has returned. If it throws, bridgePort is still 0 from
    // leaveBridge, and the next offer is placed from the start.
    s.bridgeSuite = keys.suite;
    s.bridgeClientKey = clientKeyText;
    if (video) placeVideo();
    wipeKeys(keys);
    wipeKeys(videoKeys);
    return s.bridgePort;
}

// Clears what placeInBridge compares with, so the next offer is placed anew even under the same
// key. A second call does nothing, as bridgePort is 0 by then.
void Server::leaveBridge(Session& s)
{
    if (!s.bridgePort || !m_settings.bridge) return;
    m_settings.bridge->removeParticipant(s.sid);
    s.bridgePort = 0;
    s.bridgeSuite = 0;
    qv::wipeSecret(s.bridgeClientKey);
    s.bridgeClientKey.clear();
    s.bridgeVideoPort = 0;
    qv::wipeSecret(s.bridgeVideoKey);
    s.bridgeVideoKey.clear();
}

std::string Server::joinLine(const Session& s) const
{
    // 23 fields: id, media, client type ("Private": an app), group, role, self mute, two reserved,
    // server mute, two reserved, held, three reserved, number, name, two reserved, subscription, lobby,
    // sub-conference; a call leg's member id (hex) follows when known. The clients' attendee lists
    // read the number, the name and the subscription from fields 16, 17 and 20; the subscription is
    // the leg's user, else the user's number when it is all digits.
    std::string name = s.userName;
    // The name stands in quotes, so a quote inside would end it early and shift the fields after
    // it; spaces may stay.
    for (char& c : name)
        if (c == '"') c = '\'';
    const std::string number = s.userNumber.empty() ? std::string("0") : oneField(s.userNumber);
    // Nineteen digits always fit an unsigned 64-bit number. "+123" is not all digits, so its
    // subscription is 0 unless the leg's user is known.
    const bool digits = number.find_first_not_of("0123456789") == std::string::npos && number.size() <= 19;
    const std::string subscription = s.userId ? std::to_string(s.userId) : digits ? number : std::string("0");
    std::string line = "NOTIFY-JOIN " + std::to_string(s.conferenceId) + " audio Private 0 Speaker " + s.selfMute +
                       " False False " + s.serverMute + " 0 0 False 0 0 0 " + number + " \"" + name + "\" 0 0 " +
                       subscription + " False 0";
    if (s.memberId) {
        // Sixteen hex digits and the terminator: a member id of 0x2A is written as
        // 000000000000002A.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(s.memberId));
        line += std::string(" ") + hex;
    }
    return line;
}

// Lists the sessions in the call only, so one that has just said hello, or has left, is not among
// them. The pointers hold until a session is erased.
std::vector<Server::Session*> Server::members(const std::string& room)
{
    std::vector<Session*> out;
    for (auto& [sid, s] : m_sessions)
        if (s.inCall && s.room == room) out.push_back(&s);
    return out;
}

void Server::join(Session& s)
{
    // Set before the loops, so members() includes the newcomer and its own join line is in the
    // list it reads.
    s.inCall = true;
    // Grows with each join; hosts() finds the longest present member by it, so one that leaves and
    // comes back goes to the end of the line.
    s.joinSeq = ++m_joins;
    std::vector<std::string> mine;
    for (Session* m : members(s.room)) {
        mine.push_back(joinLine(*m));
        if (m != &s) sendLines(*m, {joinLine(s)});
    }
    // Media lines follow all the joins, so each names a member the client has already read about.
    for (Session* m : members(s.room))
        if (m != &s && m->mediaList != "audio") mine.push_back(setMediaLine(*m));
    mine.push_back(ScreenShare::conferenceLine(m_screens.conferenceOf(s.room)));
    if (m_settings.roomChat)
        if (const std::string chat = m_settings.roomChat(s.room); !chat.empty()) mine.push_back("NOTIFY-CHAT-ID " + chat);
    mine.push_back("NOTIFY-ENDOFJOINING");
    sendLines(s, mine);
    // In a message of its own: the client looks the presenter up among the joins it has read.
    if (const uint32_t presenter = m_screens.presenter(s.room); presenter && presenter != s.conferenceId)
        sendLines(s, {ScreenShare::startLine(presenter)});
    // Peer to peer serves a room of two: the second join has both probe, the third closes it for
    // the two who were there before, and from the fourth on nothing is left to close.
    if (m_p2p) {
        auto all = members(s.room);
        if (all.size() == 2)
            for (Session* m : all) sendLines(*m, {"P2P-PROBE audio"});
        else if (all.size() == 3)
            for (Session* m : all)
                if (m != &s) sendLines(*m, {"P2P-CLOSE audio"});
    }
}

// Takes the session out of the bridge and its room and tells those who stay. A second call has no
// effect, so stop(), a drop by the host and the sweep may follow one another.
void Server::leave(Session& s)
{
    leaveBridge(s);
    if (!s.inCall) return;
    // Cleared before the notices, so members() gives only those who stay, and the empty room is
    // recognised when the last one goes.
    s.inCall = false;
    syncPresenting(s, false);
    // The conference is looked up before forget(), which runs once the room is empty.
    if (const uint64_t conference = m_screens.knownConference(s.room); conference && m_settings.dataNetLeft)
        m_settings.dataNetLeft(ScreenShare::dataNetName(conference), s.conferenceId);
    if (members(s.room).empty()) m_screens.forget(s.room);
    for (Session* m : members(s.room)) {
        sendLines(*m, {"NOTIFY-DROP " + std::to_string(s.conferenceId)});
        if (m_p2p) sendLines(*m, {"P2P-CLOSE audio"});
    }
}

// Takes each line as a request whose second field is its number and gathers the answers into one
// message, sent after all lines are done. "MUTE 7 Strict 12" from a member that does not host,
// aimed at another, gives "RESPONSE 7 403"; a request not known here gets code 0.
void Server::onRT(Session& s, const std::string& text)
{
    std::vector<std::string> answers;
    for (const std::string& line : lines(text)) {
        keep(s.rtLines, line);
        const auto f = fields(line);
        // Without a request number there is nothing to answer to; the line is still among the
        // records.
        if (f.size() < 2) continue;
        if (f[0].rfind("P2P-", 0) == 0) onP2P(s, f);
        int32_t refused = 0;
        if (f[0] == "MUTE-SELF" || f[0] == "MUTE") refused = onMute(s, f);
        if (f[0] == "DROP") refused = onDrop(s, f);
        if (f[0] == "SET-GLIMVOTE") onReaction(s, f);
        // The request has taken effect by now: swallowing and set codes change only the answer. A
        // swallowed line uses up none of the answerLines count.
        if (m_swallow > 0) {
            --m_swallow;
            continue;
        }
        int32_t code = refused;
        if (m_answerCount > 0) {
            --m_answerCount;
            code = m_answerCode;
        }
        answers.push_back("RESPONSE " + f[1] + " " + std::to_string(code));
    }
    if (!answers.empty()) sendLines(s, answers);
}

// The host is the member with the lowest joinSeq and is worked out at each call, so the role
// passes on by itself: of 3, 5 and 8 the first hosts, and once it has left, 5 does.
bool Server::hosts(const Session& s)
{
    if (!s.inCall) return false;
    for (Session* m : members(s.room))
        if (m->joinSeq < s.joinSeq) return false;
    return true;
}

// Handles "DROP <request> <conference id>". The id is compared as text, so one that names nobody
// in the room matches nothing and the request counts as done. Members may always drop themselves.
int32_t Server::onDrop(Session& s, const std::vector<std::string>& f)
{
    if (f.size() < 3) return 0;
    Session* target = nullptr;
    for (Session* m : members(s.room))
        if (std::to_string(m->conferenceId) == f[2]) target = m;
    if (!target) return 0;
    if (target != &s && !hosts(s)) return kRefusedNotHost;
    // Only the call ends: the target keeps its session and link, and a later invite joins it
    // again.
    leave(*target);
    return 0;
}

// Handles "MUTE <request> <value> <conference id>" and MUTE-SELF of the same form. A target not in
// the room changes nothing and gets code 0.
int32_t Server::onMute(Session& s, const std::vector<std::string>& f)
{
    if (f.size() < 4) return 0;
    const bool self = f[0] == "MUTE-SELF";
    Session* target = nullptr;
    for (Session* m : members(s.room))
        if (std::to_string(m->conferenceId) == f[3]) target = m;
    // A member mutes only itself with MUTE-SELF, and others with MUTE only when it hosts.
    if (!target || (self && target != &s)) return 0;
    if (!self && target != &s && !hosts(s)) return kRefusedNotHost;
    // MUTE-SELF sets both values, MUTE the server one alone. "MUTE-SELF 4 Strict 17" from session
    // 17 tells the room "NOTIFY-MUTE Strict False False Strict 17".
    if (self) target->selfMute = f[2];
    target->serverMute = f[2];
    // The bridge silences the muted member for everybody ("Strict", "Relaxed"; "False" unmutes).
    if (m_settings.bridge && target->bridgePort) m_settings.bridge->setMuted(target->sid, target->serverMute != "False");
    const std::string line = "NOTIFY-MUTE " + target->selfMute + " False False " + target->serverMute + " " +
                             std::to_string(target->conferenceId);
    for (Session* m : members(s.room)) sendLines(*m, {line});
    return 0;
}

void Server::onReaction(Session& s, const std::vector<std::string>& f)
{
    // SET-GLIMVOTE <request> <session> <code>: the sender's own reaction, whatever session it names.
    if (f.size() < 4 || !s.inCall || f[3].empty() || f[3].find_first_not_of("0123456789") != std::string::npos) return;
    // The check above leaves only digits in the code, so the field stays whole: session 17 with
    // code 3 gives "17:3".
    const std::string line = "NOTIFY-GLIMVOTE " + std::to_string(s.conferenceId) + ":" + f[3];
    for (Session* m : members(s.room)) sendLines(*m, {line});
}

void Server::onP2P(Session& s, const std::vector<std::string>& f)
{
    if (!m_p2p || f.size() < 4) return;
    // In a room of two this is the other member; it stays null for one alone.
    Session* peer = nullptr;
    for (Session* m : members(s.room))
        if (m != &s) peer = m;
    // A status is the sender's own report and needs no peer; the start waits in maybeStartP2P
    // until both sides have reported.
    if (f[0] == "P2P-STATUS") {
        s.p2pState[f[2]] = f[3];
        maybeStartP2P(s.room);
        return;
    }
    if (!peer) return;
    // The rest of the line after the media word, as the client wrote it.
    std::string rest;
    // Joined with single spaces: "P2P-ICE 9 audio a b" from session 17 reaches the peer as
    // "NOTIFY-P2P-ICE 17 audio a b".
    for (size_t i = 3; i < f.size(); ++i) rest += (i > 3 ? " " : "") + f[i];
    if (f[0] == "P2P-INFO")
        sendLines(*peer, {"NOTIFY-P2P-INFO " + std::to_string(s.conferenceId) + " " + f[2] + " " + rest});
    else if (f[0] == "P2P-ICE")
        sendLines(*peer, {"NOTIFY-P2P-ICE " + std::to_string(s.conferenceId) + " " + f[2] + " " + rest});
}

// Starts audio and video each on its own, once both members of a room of two have reported
// ESTABLISHED for it.
void Server::maybeStartP2P(const std::string& room)
{
    auto all = members(room);
    if (all.size() != 2) return;
    for (const std::string media : {"audio", "video"}) {
        bool both = true;
        for (Session* m : all) {
            auto it = m->p2pState.find(media);
            both = both && it != m->p2pState.end() && it->second == "ESTABLISHED";
        }
        if (!both) continue;
        for (Session* m : all) {
            // Replaces ESTABLISHED, so a further report from one side does not start it again;
            // both would have to report anew.
            m->p2pState[media] = "STARTING";
            sendLines(*m, {"P2P-START " + media});
        }
    }
}

void Server::sendBody(Session& s, const std::string& body)
{
    // Anything more for a session cut off would only fill again the queue it was cut off for.
    if (s.cutOff) return;
    const uint32_t id = ++s.outId;
    std::string message = Xfl::frame(id, s.lastIn, body);
    // Kept before it is sent, and kept without a link too, so a detached client gets it on its
    // resume. add() makes its copy here, ahead of the move below.
    s.unacked.add(id, message);
    // A link whose upgrade is still being answered queues it (only a resume sends what it missed).
    if (s.link) s.link->send(std::move(message));
    if (s.unacked.overflowing()) cutOff(s);
}

void Server::cutOff(Session& s)
{
    // A client that leaves this much unacknowledged is not kept: its link goes and no resume takes
    // the session back; it expires as a detached one does.
    s.cutOff = true;
    // Frees more than 2 MiB of frames, which could not be sent again anyway, as onUpgrade refuses
    // the session from now on.
    s.unacked.clear();
    std::cerr << "sbc: session " << s.sid << " left too much unacknowledged, cut off\n";
    if (s.link) s.link->drop();
}

// Puts all lines into one frame, each ended by a line break, so they arrive and are acknowledged
// together. An empty list would still send a frame, so onRT checks for that first.
void Server::sendLines(Session& s, const std::vector<std::string>& ls)
{
    std::string text;
    for (const std::string& l : ls) text += l + "\n";
    sendBody(s, Xfl::element("message", {}, text));
}

// Copies what is shown, so it can be read after the host's turn is over; the session's keys are
// left out. unacked is a number of frames, not of bytes.
SessionView Server::view(const Session& s) const
{
    SessionView v;
    v.sid = s.sid;
    v.conferenceId = s.conferenceId;
    v.room = s.room;
    v.userNumber = s.userNumber;
    v.connected = s.link && s.link->open();
    v.inCall = s.inCall;
    v.stopReason = s.stopReason;
    v.lastInId = s.lastIn;
    v.unacked = s.unacked.size();
    v.rtLines = s.rtLines;
    v.duplicates = s.duplicates;
    v.responses = s.responses;
    v.lastOffer = s.lastOffer;
    v.lastAnswer = s.lastAnswer;
    v.invites = s.invites;
    v.acks = s.acks;
    return v;
}

void Server::setDataNet(const Sdp::AnswerSettings::Screen& dataNet,
                        std::function<void(const std::string& conferenceName, bool open)> conferences)
{
    // The lambdas here and below capture by reference, which holds because m_host.call has run
    // them by the time it returns. Offers answered from now on carry the new address; earlier
    // answers stay as sent.
    m_host.call([&] {
        m_settings.dataNet = dataNet;
        m_settings.dataNetConference = std::move(conferences);
    });
}

// The next count offers get a 491 before they are parsed; a new call replaces what is left of an
// earlier count.
void Server::refuseInvites(int count)
{
    m_host.call([&] { m_refuse491 = count; });
}

// The code also takes the place of a 403, for the next count lines that get an answer.
void Server::answerLines(int32_t code, int count)
{
    m_host.call([&] {
        m_answerCode = code;
        m_answerCount = count;
    });
}

void Server::swallowLines(int count)
{
    m_host.call([&] { m_swallow = count; });
}

// Applies to targets that hold "/ws2sip."; others get their 404 and use up none of the count.
void Server::redirectUpgrades(int status, const std::string& location, int count)
{
    m_host.call([&] {
        m_redirectStatus = status;
        m_redirectLocation = location;
        m_redirectCount = count;
    });
}

void Server::redirect(uint32_t sid, const std::string& target)
{
    m_host.call([&] {
        // Outside any frame, like "<replaced/>".
        Session* s = find(sid);
        // Sent past sendBody, so it has no id and is not kept: a session without a link does not
        // get it later.
        if (s && s->link) s->link->send(Xfl::element("redirect", {{"url", target}}));
    });
}

void Server::holdReoffer(uint32_t sid)
{
    m_host.call([&] {
        Session* s = find(sid);
        // A session not answered yet has no media to hold.
        if (!s || s->lastAnswer.empty()) return;
        // A copy is changed, so lastAnswer keeps the real address for resumeReoffer.
        std::string sdp = s->lastAnswer;
        const size_t c = sdp.find("c=IN IP4 ");
        // Replaces the first connection line up to its line feed, which stays.
        if (c != std::string::npos) sdp.replace(c, sdp.find('\n', c) - c, "c=IN IP4 0.0.0.0");
        // The client keeps sending while held (it ignores an all-zero destination): the bridge
        // takes its audio to nobody until the media are resumed.
        if (m_settings.bridge && s->bridgePort) m_settings.bridge->setHeld(s->sid, true);
        sendBody(*s, Xfl::element("invite", {}, sdp));
    });
}

// Undoes holdReoffer: the bridge passes the audio on again, and the last answer is offered
// unchanged, real address included.
void Server::resumeReoffer(uint32_t sid)
{
    m_host.call([&] {
        Session* s = find(sid);
        if (!s || s->lastAnswer.empty()) return;
        if (m_settings.bridge && s->bridgePort) m_settings.bridge->setHeld(s->sid, false);
        sendBody(*s, Xfl::element("invite", {}, s->lastAnswer));
    });
}

void Server::stop(uint32_t sid, const std::string& reason)
{
    m_host.call([&] {
        if (Session* s = find(sid)) {
            // Sent before the call is left. A stoped coming back from the client then finds inCall
            // false, so the leg is not taken for one lost in a call.
            sendBody(*s, Xfl::element("stoped", {{"reason", reason}}));
            leave(*s);
        }
    });
}

// Ends the connection only: the session stays, detached, and can be resumed with its key.
void Server::dropTcp(uint32_t sid)
{
    m_host.call([&] {
        Session* s = find(sid);
        if (s && s->link) s->link->drop();
    });
}

// Bare acknowledgements do not use up the count, as onMessage answers them before it looks here.
void Server::dropOnFrames(int count)
{
    m_host.call([&] { m_dropFrames = count; });
}

// The text goes out as given; the line breaks that sendLines would add are up to the caller.
void Server::sendRT(uint32_t sid, const std::string& text)
{
    m_host.call([&] {
        if (Session* s = find(sid)) sendBody(*s, Xfl::element("message", {}, text));
    });
}

// Acts from the next join or P2P line on; a pair already in a room is not probed by switching it
// on.
void Server::enableP2P(bool on)
{
    m_host.call([&] { m_p2p = on; });
}

// The reported states stay, unlike in p2pClose, which forgets them.
void Server::p2pStop(const std::string& room, const std::string& media)
{
    m_host.call([&] {
        for (Session* m : members(room)) sendLines(*m, {"P2P-STOP " + media});
    });
}

void Server::p2pClose(const std::string& room, const std::string& media)
{
    m_host.call([&] {
        for (Session* m : members(room)) {
            // Forgotten so that the medium starts again only after both sides have reported
            // ESTABLISHED anew.
            m->p2pState.erase(media);
            sendLines(*m, {"P2P-CLOSE " + media});
        }
    });
}

std::vector<SessionView> Server::sessions() const
{
    return m_host.call([&] {
        std::vector<SessionView> out;
        for (const auto& [sid, s] : m_sessions) out.push_back(view(s));
        return out;
    });
}

// An unknown id gives a default view instead of an error.
SessionView Server::session(uint32_t sid) const
{
    return m_host.call([&] {
        auto it = m_sessions.find(sid);
        return it == m_sessions.end() ? SessionView{} : view(it->second);
    });
}

uint64_t Server::dataNetConference(const std::string& room) const
{
    return m_host.call([&] { return m_screens.knownConference(room); });
}

// Counts the room's sessions whether or not they are in the call. With fewer than index + 1 of
// them the result is 0, which is never a session's id, as onUpgrade skips it.
uint32_t Server::sidInRoom(const std::string& room, size_t index) const
{
    return m_host.call([&] {
        size_t n = 0;
        for (const auto& [sid, s] : m_sessions)
            if (s.room == room && n++ == index) return sid;
        return 0u;
    });
}

uint32_t Server::refusedHellos() const
{
    return m_host.call([&] { return m_refusedHellos; });
}

uint32_t Server::refusedUpgrades() const
{
    return m_host.call([&] { return m_refusedUpgrades; });
}

// Holds the latest 256 at most, refused and redirected ones included.
std::vector<std::string> Server::upgradeTargets() const
{
    return m_host.call([&] { return m_targets; });
}

uint32_t Server::malformedFrames() const
{
    return m_host.call([&] { return m_malformed; });
}

} // namespace DevService::Sbc
