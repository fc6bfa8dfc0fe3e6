#include "DevService/Chat/PhoneCalls.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Entries.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/PhoneCall.h"

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace DevService::Chat {

namespace {

enum Key : uint32_t {
    KeyName = 3,
    KeyAccessCode = 131,
    KeySbc = 136,
    KeyDid = 137,
    KeyKey = 138,
    KeyTarget = 37,
    KeyCallNumber = 40,
    KeyAttributes = 48,
    KeyUser = 65,
    KeyNumber = 71,
    KeyOwnNumber = 120,
    KeyIntent = 121,
    KeyBridge = 132,
    KeyPeerUid = 133,
    KeyPeerNumber = 134,
    KeyPeerName = 135,
};

constexpr size_t kCommandAt = 16, kFlagsAt = 18, kCallIdAt = 24, kValueAt = 32, kSecondAt = 40;

uint64_t attributes(const PhoneCalls::Call& call)
{
    return (call.direction & 0xF) | (call.intent & 0xF) << 4 | (call.type & 0xF) << 8 |
           static_cast<uint64_t>(call.status & 0xF) << 12;
}

nlohmann::json toJson(const PhoneCalls::Call& c)
{
    return {{"id", c.id},         {"owner", c.owner},       {"peerUid", c.peerUid},
            {"dir", c.direction}, {"intent", c.intent},     {"type", c.type},
            {"status", c.status}, {"own", c.ownNumber},     {"peer", c.peerNumber},
            {"name", c.peerName}, {"accepted", c.accepted}, {"linked", c.linked},
            {"room", c.room},     {"ac", c.accessCode},     {"key", c.key},
            {"startedAt", c.startedAt}, {"answeredAt", c.answeredAt}, {"lobby", c.lobby},
            {"merged", c.merged}};
}

PhoneCalls::Call fromJson(const nlohmann::json& j)
{
    PhoneCalls::Call c;
    c.id = j.value("id", uint64_t(0));
    c.owner = j.value("owner", uint64_t(0));
    c.peerUid = j.value("peerUid", uint64_t(0));
    c.direction = j.value("dir", uint32_t(2));
    c.intent = j.value("intent", uint32_t(1));
    c.type = j.value("type", uint32_t(0));
    c.status = j.value("status", uint32_t(2));
    c.ownNumber = j.value("own", std::string());
    c.peerNumber = j.value("peer", std::string());
    c.peerName = j.value("name", std::string());
    c.accepted = j.value("accepted", false);
    c.linked = j.value("linked", uint64_t(0));
    c.room = j.value("room", std::string());
    c.accessCode = j.value("ac", std::string());
    c.key = j.value("key", std::string());
    c.startedAt = j.value("startedAt", uint64_t(0));
    c.answeredAt = j.value("answeredAt", uint64_t(0));
    c.lobby = j.value("lobby", false);
    c.merged = j.value("merged", false);
    return c;
}

} // namespace

PhoneCalls::PhoneCalls(Module& module) : m(module), m_state(module.m_server.store(), "phone_calls")
{
    for (uint64_t owner : m_state.owners())
        for (const auto& [id, call] : load(owner)) m_owners[id] = owner;
}

PhoneCalls::~PhoneCalls()
{
    // The limits go on the I/O thread; one that already fired finds the calls gone.
    m.onIo([&] {
        *m_alive = false;
        m_ringTimers.clear();
        m_goneTimers.clear();
    });
}

std::map<uint64_t, PhoneCalls::Call> PhoneCalls::load(uint64_t owner)
{
    std::map<uint64_t, Call> out;
    const nlohmann::json doc = m_state.load(owner);
    if (doc.is_object())
        for (const auto& j : doc.value("calls", nlohmann::json::array())) out[j.value("id", uint64_t(0))] = fromJson(j);
    return out;
}

void PhoneCalls::save(uint64_t owner, const std::map<uint64_t, Call>& calls)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, call] : calls) list.push_back(toJson(call));
    m_state.save(owner, {{"calls", list}});
}

std::optional<PhoneCalls::Call> PhoneCalls::find(uint64_t callId)
{
    auto owner = m_owners.find(callId);
    if (owner == m_owners.end()) return std::nullopt;
    auto calls = load(owner->second);
    auto it = calls.find(callId);
    if (it == calls.end()) return std::nullopt;
    return it->second;
}

void PhoneCalls::store(const Call& call)
{
    auto calls = load(call.owner);
    calls[call.id] = call;
    if (calls[call.id].startedAt == 0) calls[call.id].startedAt = nowSeconds();
    save(call.owner, calls);
    m_owners[call.id] = call.owner;
}

void PhoneCalls::drop(const Call& call)
{
    auto calls = load(call.owner);
    calls.erase(call.id);
    save(call.owner, calls);
    m_owners.erase(call.id);
    m_memberLines.erase(call.id);
}

std::string PhoneCalls::packet(uint16_t command, uint64_t callId, uint64_t value, uint64_t second,
                               const std::string& entries)
{
    std::string fixed(UCP::PKT::PhoneCall::kFixedSize, '\0');
    std::memcpy(&fixed[kCommandAt - 16], &command, 2);
    std::memcpy(&fixed[kCallIdAt - 16], &callId, 8);
    std::memcpy(&fixed[kValueAt - 16], &value, 8);
    std::memcpy(&fixed[kSecondAt - 16], &second, 8);
    return Module::rawPacket(UCP::PKT::PhoneCall::kType, 0, 0, fixed + entries);
}

void PhoneCalls::toOwner(uint64_t owner, uint16_t command, uint64_t callId, uint64_t value, uint64_t second,
                         const std::string& entries)
{
    m.toUsers({owner}, packet(command, callId, value, second, entries));
}

std::string PhoneCalls::infoPacket(const Call& call)
{
    Entries e;
    e.u64(KeyAttributes, attributes(call)).text(KeyOwnNumber, call.ownNumber);
    if (call.peerUid) e.u64(KeyPeerUid, call.peerUid);
    e.text(KeyPeerNumber, call.peerNumber).text(KeyPeerName, call.peerName);
    if (!call.room.empty())
        e.text(KeySbc, m_sbcUrl).text(KeyDid, call.room).text(KeyAccessCode, call.accessCode).text(KeyKey, call.key);
    return packet(Info, call.id, 0, 0, e.bytes());
}

void PhoneCalls::sendInfo(const Call& call)
{
    m.toUsers({call.owner}, infoPacket(call));
}

void PhoneCalls::onLogin(Connection& c)
{
    for (const auto& [id, call] : load(c.ownId)) m.sendBytes(c, infoPacket(call));
}

void PhoneCalls::forget(uint64_t callId)
{
    m.onIo([&] {
        if (auto call = find(callId)) drop(*call);
    });
}

uint64_t PhoneCalls::incoming(uint64_t owner, const std::string& peerNumber, const std::string& peerName,
                              uint64_t peerUid, uint32_t intent)
{
    return m.onIo([&] {
        Call call;
        call.id = m.newStamp();
        call.owner = owner;
        call.direction = 1;
        call.intent = intent;
        call.peerNumber = peerNumber;
        call.peerName = peerName;
        call.peerUid = peerUid;
        store(call);
        sendInfo(call);
        return call.id;
    });
}

void PhoneCalls::info(uint64_t callId)
{
    m.onIo([&] {
        if (auto call = find(callId)) sendInfo(*call);
    });
}

void PhoneCalls::status(uint64_t callId, uint32_t status)
{
    m.onIo([&] {
        auto call = find(callId);
        if (!call) return;
        call->status = status;
        store(*call);
        toOwner(call->owner, Status, callId, status);
    });
}

void PhoneCalls::member(uint64_t callId, uint64_t memberId, uint64_t userId, const std::string& number,
                        const std::string& name, uint32_t status)
{
    m.onIo([&] {
        auto call = find(callId);
        if (!call) return;
        Entries e;
        if (userId) e.u64(KeyUser, userId);
        e.text(KeyNumber, number).text(KeyName, name);
        toOwner(call->owner, Member, callId, memberId, status, e.bytes());
    });
}

void PhoneCalls::flushMembers(uint64_t callId)
{
    m.onIo([&] {
        if (auto call = find(callId)) toOwner(call->owner, Member, callId, 0);
    });
}

void PhoneCalls::connected(uint64_t callId)
{
    m.onIo([&] {
        if (auto call = find(callId)) toOwner(call->owner, Connected, callId);
    });
}

void PhoneCalls::hungup(uint64_t callId)
{
    m.onIo([&] {
        if (auto call = find(callId)) toOwner(call->owner, Hungup, callId);
    });
}

void PhoneCalls::moved(uint64_t callId, uint32_t type, uint64_t bridgeId)
{
    m.onIo([&] {
        if (auto call = find(callId))
            toOwner(call->owner, Moved, callId, type, 0, Entries().u64(KeyBridge, bridgeId).bytes());
    });
}

void PhoneCalls::price(uint64_t callId, uint32_t price)
{
    m.onIo([&] {
        if (auto call = find(callId)) toOwner(call->owner, Price, callId, price);
    });
}

void PhoneCalls::close(uint64_t callId)
{
    m.onIo([&] {
        auto call = find(callId);
        if (!call) return;
        drop(*call);
        toOwner(call->owner, Close, callId);
    });
}

void PhoneCalls::announceStart(uint64_t owner, uint64_t callId, uint32_t number)
{
    m.onIo([&] { toOwner(owner, Start, callId, 0, 0, Entries().str(KeyCallNumber, std::to_string(number)).bytes()); });
}

std::optional<PhoneCalls::Call> PhoneCalls::call(uint64_t callId)
{
    return m.onIo([&] { return find(callId); });
}

std::vector<uint64_t> PhoneCalls::calls(uint64_t owner)
{
    return m.onIo([&] {
        std::vector<uint64_t> out;
        for (const auto& [id, call] : load(owner)) out.push_back(id);
        return out;
    });
}

std::vector<PhoneCalls::Request> PhoneCalls::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool PhoneCalls::waitRequests(size_t count) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::seconds(20), [&] { return m_requests.size() >= count; });
}

void PhoneCalls::onRequest(Connection& c, const std::string& b)
{
    Request r;
    r.owner = c.userId;
    r.command = Wire::u16At(b, kCommandAt);
    r.flags = Wire::u16At(b, kFlagsAt);
    r.callId = Wire::u64At(b, kCallIdAt);
    r.value = Wire::u64At(b, kValueAt);
    Call started;
    started.owner = c.userId;
    const auto p = Wire::readKV(b, UCP::PKT::PhoneCall::kFixedSize);
    for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.nextSibling()) {
        switch (cur.id()) {
        case KeyCallNumber:
        case KeyNumber: cur.copyString(r.number); break;
        case KeyTarget: r.target = cur.getU64(); break;
        case KeyIntent: started.intent = cur.getU32(); break;
        case KeyOwnNumber: cur.copyString(started.ownNumber); break;
        case KeyPeerNumber: cur.copyString(started.peerNumber); break;
        default: break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(r);
    }
    m_cv.notify_all();
    if (m_knobs.refused(m, c, b, r.command)) return;
    const bool request = Wire::requestId(b) != 0;
    if (r.command == Start && started.intent == 2 && routeMeeting(c, b, r, started)) return;
    if (r.command == Start && routeStart(c, b, r, started)) return;
    if (r.command == Start && announceStart(c, b, r, started)) return;
    if (r.command == Start) {
        if (request) m.replyOk(c, b);
        started.id = m.newStamp();
        store(started);
        toOwner(c.userId, Start, started.id, 0, 0, Entries().str(KeyCallNumber, r.number).bytes());
        sendInfo(started);
        toOwner(c.userId, Status, started.id, Ringing);
        return;
    }
    auto call = find(r.callId);
    if (!call || call->owner != c.userId) {
        if (request) m.replyError(c, b, NotFound, "No such call");
        return;
    }
    if (call->linked && routeOnCall(c, b, r, *call)) return;
    switch (r.command) {
    case Accept:
        call->accepted = true;
        call->status = Established;
        store(*call);
        if (request) m.replyOk(c, b);
        toOwner(c.userId, Connected, call->id);
        toOwner(c.userId, Status, call->id, Established);
        return;
    case Hungup:
        if (request) m.replyOk(c, b);
        hangUp(*call, nowSeconds());
        return;
    case DropMember:
        if (request) m.replyOk(c, b);
        toOwner(c.userId, DropMember, call->id, r.value);
        return;
    case Upgrade:
        call->type = 2;
        store(*call);
        if (request) m.replyOk(c, b);
        sendInfo(*call);
        return;
    case Transfer:
        if (request) m.replyOk(c, b);
        return;
    default:
        if (request) m.replyError(c, b, NotSupported, "Unknown phone call command");
    }
}

} // namespace DevService::Chat
