// DevService::Chat::PhoneCalls, the routed calls between signed-in users (see PhoneCalls.h).
#include "DevService/Chat/PhoneCalls.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Entries.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Numbers.h"
#include "DevService/Chat/Wire.h"
#include "DevService/Decimal.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdio>
#include <set>

namespace DevService::Chat {

namespace {

constexpr uint32_t KeyCallNumber = 40, KeyUser = 65, KeyNumber = 71, KeyName = 3;

} // namespace

std::string PhoneCalls::randomHex(size_t bytes)
{
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes");
    std::string out;
    char two[3];
    for (unsigned char b : raw) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

std::string PhoneCalls::randomCode()
{
    unsigned char b[4];
    if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no random bytes");
    const uint32_t v = (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]) % 1000000u;
    char out[8];
    std::snprintf(out, sizeof out, "%06u", v);
    return out;
}

void PhoneCalls::setLine(const std::string& sbcUrl)
{
    m.onIo([&] { m_sbcUrl = sbcUrl; });
}

void PhoneCalls::setAnnouncer(Announcer announcer)
{
    m.onIo([&] { m_announcer = std::move(announcer); });
}

bool PhoneCalls::announceStart(Connection& c, const std::string& b, const Request& r, Call& started)
{
    if (!m_announcer || m_sbcUrl.empty() || r.callId != 0) return false;
    if (Wire::requestId(b) != 0) m.replyOk(c, b);
    started.id = m.newStamp();
    started.room = "line" + std::to_string(started.id);
    started.accessCode = randomCode();
    started.key = randomHex(16);
    started.peerName = "Announcement";
    started.accepted = true;
    started.answeredAt = nowSeconds();
    store(started);
    toOwner(c.userId, Start, started.id, 0, 0, Entries().str(KeyCallNumber, r.number).bytes());
    sendInfo(started);
    toOwner(c.userId, Status, started.id, Ringing);
    started.status = Established;
    store(started);
    toOwner(c.userId, Connected, started.id);
    toOwner(c.userId, Status, started.id, Established);
    // The line is the call's answered member: an outgoing call follows its callee's leg.
    toOwner(c.userId, Member, started.id, m.newStamp(), Established,
            Entries().text(KeyNumber, r.number).text(KeyName, started.peerName).bytes());
    m_announcer(started.room + "_" + started.accessCode, true);
    return true;
}

bool PhoneCalls::isCallLine(const std::string& dialString, const std::string& key)
{
    if (key.empty()) return false;
    return m.onIo([&] {
        std::set<uint64_t> owners;
        for (const auto& [id, owner] : m_owners) owners.insert(owner);
        for (uint64_t owner : owners)
            for (const auto& [id, call] : load(owner)) {
                if (call.room.empty() || call.room + "_" + call.accessCode != dialString) continue;
                if (call.key.size() == key.size() && CRYPTO_memcmp(call.key.data(), key.data(), key.size()) == 0)
                    return true;
            }
        return false;
    });
}

bool PhoneCalls::isParty(uint64_t user, const std::string& dialString)
{
    if (!user) return false;
    return m.onIo([&] {
        for (const auto& [id, call] : load(user))
            if (!call.room.empty() && call.room + "_" + call.accessCode == dialString) return true;
        return false;
    });
}

PhoneCalls::Leg PhoneCalls::callLeg(const std::string& dialString, const std::string& key, const std::string& number)
{
    const std::string digits = digitsOf(number);
    if (key.empty() || digits.empty()) return {};
    return m.onIo([&]() -> Leg {
        std::set<uint64_t> owners;
        for (const auto& [id, owner] : m_owners) owners.insert(owner);
        for (uint64_t owner : owners) {
            if (!m.numbers().isUsers(owner, digits)) continue;
            for (const auto& [id, call] : load(owner)) {
                if (call.room.empty() || call.room + "_" + call.accessCode != dialString) continue;
                if (call.key.size() == key.size() && CRYPTO_memcmp(call.key.data(), key.data(), key.size()) == 0)
                    return {owner, call.id};
            }
        }
        return {};
    });
}

uint64_t PhoneCalls::signedInCallee(uint64_t caller, const std::string& number)
{
    const std::string digits = digitsOf(number);
    if (digits.empty()) return 0;
    const uint64_t callee = m.numbers().userOf(digits);
    if (!callee || callee == caller) return 0;
    bool online = false;
    m.m_sessions.forUser(callee, [&](Connection&) { online = true; });
    return online ? callee : 0;
}

uint64_t PhoneCalls::ring(uint64_t callee, Call& from, uint32_t intent)
{
    auto caller = m.m_store.userById(from.owner);
    Call in;
    in.id = m.newStamp();
    in.owner = callee;
    in.direction = 1;
    in.intent = intent;
    in.type = from.type;
    in.peerUid = from.owner;
    // The caller's id is the number it calls from when that is one of its own, the number dialled
    // the callee's line when it is the callee's.
    const bool fromOwn = m.numbers().isUsers(from.owner, from.ownNumber);
    in.peerNumber = caller && !fromOwn ? caller->phone : from.ownNumber;
    in.peerName = caller ? caller->displayName : std::string();
    if (m.numbers().isUsers(callee, from.peerNumber))
        in.ownNumber = from.peerNumber;
    else if (auto self = m.m_store.userById(callee))
        in.ownNumber = self->phone;
    in.linked = from.id;
    in.room = from.room;
    in.accessCode = from.accessCode;
    in.key = from.key;
    store(in);
    sendInfo(in);
    armRingLimit(in.id);
    return in.id;
}

void PhoneCalls::setRingLimit(std::chrono::milliseconds limit)
{
    m.onIo([&] { m_ringLimit = limit; });
}

void PhoneCalls::armRingLimit(uint64_t ringing)
{
    auto timer = std::make_unique<boost::asio::steady_timer>(m.m_server.io(), m_ringLimit);
    timer->async_wait([this, ringing, alive = m_alive](const boost::system::error_code& ec) {
        if (ec || !*alive) return;
        m_ringTimers.erase(ringing);
        ringTimedOut(ringing);
    });
    m_ringTimers[ringing] = std::move(timer);
}

void PhoneCalls::ringTimedOut(uint64_t ringing)
{
    auto in = find(ringing);
    // A joiner waits in the lobby until its host lets it in or it gives up.
    if (!in || in->accepted || in->direction != 1 || in->lobby) return;
    auto from = find(in->linked);
    if (from && from->linked == in->id && from->answeredAt == 0) {
        // Nobody answered the call: it ends as the caller's giving up would end it.
        hangUp(*from, nowSeconds());
        return;
    }
    // An invitation into a running call: only the invited party's call ends.
    endAlone(*in, nowSeconds());
}

void PhoneCalls::memberLine(const Call& to, uint64_t memberCall, uint64_t user, uint32_t status)
{
    auto u = m.m_store.userById(user);
    // The member's number is the one its call is from when that is one of its own.
    const auto call = find(memberCall);
    const bool fromOwn = call && call->owner == user && m.numbers().isUsers(user, call->ownNumber);
    Entries e;
    e.u64(KeyUser, user)
        .text(KeyNumber, fromOwn ? call->ownNumber : u ? u->phone : std::string())
        .text(KeyName, u ? u->displayName : std::string());
    toOwner(to.owner, Member, to.id, memberCall, status, e.bytes());
    m_memberLines[to.id].insert(memberCall);
}

void PhoneCalls::dropMemberLines(const Call& gone)
{
    for (auto& [callId, members] : m_memberLines) {
        if (members.erase(gone.id) == 0) continue;
        if (auto call = find(callId)) toOwner(call->owner, DropMember, call->id, gone.id);
    }
}

bool PhoneCalls::routeStart(Connection& c, const std::string& b, const Request& r, Call& started)
{
    const uint64_t callee = signedInCallee(c.userId, started.peerNumber);
    if (!callee) return false;
    const bool request = Wire::requestId(b) != 0;
    if (r.callId != 0) {
        // A further member of a routed call: ring the user into the same room, also from a meeting
        // call: an invitation is an ordinary group call, not a joiner waiting at the user's lobby.
        auto call = find(r.callId);
        if (!call || call->owner != c.userId || call->room.empty()) return false;
        if (request) m.replyOk(c, b);
        call->type = 2;
        call->merged = true; // who adds a member hosts the call
        store(*call);
        sendInfo(*call);
        memberLine(*call, ring(callee, *call, kOrdinary), callee, Ringing);
        return true;
    }
    if (request) m.replyOk(c, b);
    started.id = m.newStamp();
    started.room = "room" + std::to_string(started.id);
    started.accessCode = randomCode();
    started.key = randomHex(16);
    if (auto user = m.m_store.userById(callee)) started.peerName = user->displayName;
    started.peerUid = callee;
    started.linked = ring(callee, started, started.intent);
    store(started);
    toOwner(c.userId, Start, started.id, 0, 0, Entries().str(KeyCallNumber, r.number).bytes());
    sendInfo(started);
    toOwner(c.userId, Status, started.id, Ringing);
    // The caller sees the callee as a member that rings.
    memberLine(started, started.linked, callee, Ringing);
    return true;
}

bool PhoneCalls::routeOnCall(Connection& c, const std::string& b, const Request& r, Call& call)
{
    if (call.lobby && lobbyOnCall(c, b, r, call)) return true;
    const bool request = Wire::requestId(b) != 0;
    auto other = find(call.linked);
    switch (r.command) {
    case Accept:
        if (r.value != 0 && r.value != call.id) return mergeInto(c, b, call, r.value);
        if (request) m.replyOk(c, b);
        call.accepted = true;
        call.status = Established;
        if (call.answeredAt == 0) call.answeredAt = nowSeconds();
        store(call);
        toOwner(call.owner, Connected, call.id);
        toOwner(call.owner, Status, call.id, Established);
        if (other) {
            other->status = Established;
            if (other->answeredAt == 0) other->answeredAt = call.answeredAt;
            store(*other);
            memberLine(*other, call.id, call.owner, Established);
            toOwner(other->owner, Status, other->id, Established);
        }
        return true;
    case Hungup:
        if (request) m.replyOk(c, b);
        hangUp(call, nowSeconds());
        return true;
    case Upgrade:
        if (request) m.replyOk(c, b);
        call.type = 2;
        store(call);
        sendInfo(call);
        if (other) {
            other->type = 2;
            store(*other);
            sendInfo(*other);
        }
        return true;
    case DropMember: {
        // The member's call (its id is the member id) leaves the room: it ends for its owner.
        // Only who hosts the call drops its members.
        auto member = find(r.value);
        if (!call.merged || !member || member->id == call.id || member->room != call.room) return false;
        if (request) m.replyOk(c, b);
        toOwner(c.userId, DropMember, call.id, r.value);
        hangUp(*member, nowSeconds());
        return true;
    }
    case Transfer: {
        const uint64_t target = signedInCallee(c.userId, r.number);
        if (!target || !other) return false;
        if (request) m.replyOk(c, b);
        // The other party stays in the room; the transferor leaves and the target rings in.
        drop(call);
        toOwner(call.owner, Close, call.id);
        logEnded(call, true, nowSeconds());
        other->linked = ring(target, *other, kOrdinary);
        store(*other);
        memberLine(*other, other->linked, target, Ringing);
        return true;
    }
    default: return false;
    }
}

void PhoneCalls::hangUp(const Call& call, uint64_t endedAt)
{
    endHungUp(call, endedAt);
    // Only the calls that go on: one that ended with it is closed already.
    dropMemberLines(call);
}

void PhoneCalls::endHungUp(const Call& call, uint64_t endedAt)
{
    drop(call);
    toOwner(call.owner, Close, call.id);
    endInvitations(call);
    if (call.lobby) {
        // The joiner gives up or the host declines: both calls end, neither is a missed call.
        if (auto other = find(call.linked)) {
            drop(*other);
            toOwner(other->owner, Close, other->id);
        }
        return;
    }
    if (!call.linked) {
        // The line of an announced call falls silent; the caller's history keeps the call.
        if (!call.room.empty() && m_announcer) m_announcer(call.room + "_" + call.accessCode, false);
        if (!call.room.empty()) logEnded(call, true, endedAt);
        // A hosted meeting ends with its host's leaving, for everybody still in its room; its chat
        // stays with its members.
        if (hostsMeeting(call)) {
            m_meetingChats.erase(call.room);
            for (const Call& other : liveInRoom(call.room)) endAlone(other, endedAt);
        }
        return;
    }
    logEnded(call, true, endedAt);
    // Who merged the calls hosts them: the call ends for everybody with its leaving. Otherwise the
    // last party left in the room has no one to talk to: its call ends too, unless it hosts the
    // meeting the room is, which lasts until its host leaves.
    const std::vector<Call> rest = liveInRoom(call.room);
    if (call.merged || (rest.size() == 1 && !hostsMeeting(rest.front())))
        for (const Call& other : rest) endAlone(other, endedAt);
}

void PhoneCalls::endAlone(const Call& call, uint64_t endedAt)
{
    drop(call);
    toOwner(call.owner, Close, call.id);
    logEnded(call, false, endedAt);
}

void PhoneCalls::legLost(uint64_t callId, uint64_t lostAt)
{
    m.onIo([&] {
        if (auto call = find(callId)) hangUp(*call, lostAt);
    });
}

void PhoneCalls::endInvitations(const Call& inviter)
{
    for (const Call& invited : liveInRoom(inviter.room))
        if (invited.linked == inviter.id && invited.direction == 1 && !invited.accepted) endAlone(invited, nowSeconds());
}

std::vector<PhoneCalls::Call> PhoneCalls::liveInRoom(const std::string& room)
{
    std::vector<Call> out;
    if (room.empty()) return out;
    std::set<uint64_t> owners;
    for (const auto& [id, owner] : m_owners) owners.insert(owner);
    for (uint64_t owner : owners)
        for (const auto& [id, call] : load(owner))
            if (call.room == room) out.push_back(call);
    return out;
}

bool PhoneCalls::mergeInto(Connection& c, const std::string& b, Call& call, uint64_t keepId)
{
    auto keep = find(keepId);
    auto other = find(call.linked);
    if (!keep || keep->owner != call.owner || keep->room.empty() || !other) return false;
    if (Wire::requestId(b) != 0) m.replyOk(c, b);
    // The other party's call takes the kept call's line (its program moves its leg into that
    // room) and pairs with it; the merged call ends for its owner.
    other->room = keep->room;
    other->accessCode = keep->accessCode;
    other->key = keep->key;
    other->linked = keep->id;
    other->type = 2;
    store(*other);
    sendInfo(*other);
    // The kept call is a group call now, which its owner hosts.
    keep->merged = true;
    keep->type = 2;
    store(*keep);
    sendInfo(*keep);
    drop(call);
    toOwner(call.owner, Close, call.id);
    memberLine(*keep, other->id, other->owner, other->status);
    return true;
}

bool PhoneCalls::hostsMeeting(const Call& call)
{
    return call.intent == 2 && call.room == "meet" + std::to_string(call.id);
}

std::optional<PhoneCalls::Call> PhoneCalls::hostedMeeting(uint64_t host)
{
    for (const auto& [id, call] : load(host))
        if (hostsMeeting(call)) return call;
    return std::nullopt;
}

bool PhoneCalls::routeMeeting(Connection& c, const std::string& b, const Request& r, Call& started)
{
    if (r.callId != 0) return false;
    const auto self = m.m_store.userById(c.userId);
    const std::string to = digitsOf(started.peerNumber);
    if (!self || to.empty()) return false;
    started.id = m.newStamp();
    if (m.numbers().isUsers(self->id, to)) {
        started.room = "meet" + std::to_string(started.id);
        started.accessCode = randomCode();
        started.key = randomHex(16);
        started.peerName = self->displayName;
        started.type = 2; // the host's call is the room's group call
    } else {
        const uint64_t host = signedInCallee(c.userId, started.peerNumber);
        const auto meeting = host ? hostedMeeting(host) : std::nullopt;
        if (!meeting) return false;
        started.room = meeting->room;
        started.accessCode = meeting->accessCode;
        started.key = meeting->key;
        started.peerUid = host;
        if (auto u = m.m_store.userById(host)) started.peerName = u->displayName;
        if (!m_openHosts.count(host)) {
            waitInLobby(c, b, r, started, *meeting);
            return true;
        }
    }
    if (Wire::requestId(b) != 0) m.replyOk(c, b);
    started.accepted = true;
    started.status = Established;
    store(started);
    toOwner(c.userId, Start, started.id, 0, 0, Entries().str(KeyCallNumber, r.number).bytes());
    sendInfo(started);
    toOwner(c.userId, Connected, started.id);
    toOwner(c.userId, Status, started.id, Established);
    // A participant's call follows the host's member line: established, the host let it in.
    if (started.peerUid) memberLine(started, hostedMeeting(started.peerUid)->id, started.peerUid, Established);
    return true;
}

} // namespace DevService::Chat
