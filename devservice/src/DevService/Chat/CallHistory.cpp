/*
 * Keeps each owner's calls as one JSON list in the area "calls" and answers packets that page
 * through it or clear a call's alert. Records carry two stamps: ts orders the list and helps name
 * the call, while changed moves on each edit and drives sync requests. An edit loads the whole
 * list, alters it and saves it back. addCall() and calls() go through the module's onIo(), whereas
 * onRequest() reaches the store directly and so must already run on the I/O thread.
 */
#include "DevService/Chat/CallHistory.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Entries.h"
#include "DevService/Chat/Events.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/CallMessage.h"

#include <algorithm>
#include <cstring>

namespace DevService::Chat {

namespace {

enum Key : uint32_t {
    KeyName = 3,
    KeyStamp = 11,
    KeyUser = 65,
    KeyInternational = 98,
    KeyRecord = 118,
    KeyTs = 119,
    KeyLocalNumber = 120,
    KeyKind = 121,
    KeyDirection = 122,
    KeyTime = 123,
    KeyDuration = 124,
    KeyStatus = 125,
    KeyFlags = 127,
    KeyPeer = 128,
    KeyCost = 142,
};

// Fixed-part fields by packet offset.
constexpr size_t kCommandAt = 16, kFlagsAt = 18, kKindAt = 20, kCountAt = 22, kPeerAt = 24, kTsAt = 32;

nlohmann::json toJson(const CallRecord& r)
{
    return {{"ts", r.ts},          {"peer", r.peerId},       {"kind", r.peerKind}, {"local", r.localNumber},
            {"name", r.peerName},  {"number", r.peerNumber}, {"time", r.time},     {"dir", r.direction},
            {"dur", r.duration},   {"status", r.status},     {"flags", r.flags},   {"cost", r.cost},
            {"changed", r.changed}};
}

CallRecord fromJson(const nlohmann::json& j)
{
    // Names must match toJson(). A key missing from a stored document takes the default here, such
    // as kind 1 or direction 2.
    CallRecord r;
    r.ts = j.value("ts", uint64_t(0));
    r.peerId = j.value("peer", uint64_t(0));
    r.peerKind = j.value("kind", uint32_t(1));
    r.localNumber = j.value("local", std::string());
    r.peerName = j.value("name", std::string());
    r.peerNumber = j.value("number", std::string());
    r.time = j.value("time", uint64_t(0));
    r.direction = j.value("dir", uint32_t(2));
    r.duration = j.value("dur", uint32_t(0));
    r.status = j.value("status", uint32_t(0));
    r.flags = j.value("flags", uint32_t(0));
    r.cost = j.value("cost", int64_t(0));
    r.changed = j.value("changed", uint64_t(0));
    return r;
}

// A call message: the fixed part, then the entries.
std::string callMessage(uint16_t command, uint16_t flags, uint8_t kind, uint16_t count, uint64_t peer, uint64_t ts,
                        const std::string& entries)
{
    // Zero-filled, so bytes not written below go out as 0. The last field ends at byte 24, so
    // kFixedSize must be at least that; numbers are copied in the host's byte order.
    std::string fixed(UCP::PKT::CallMessage::kFixedSize, '\0');
    std::memcpy(&fixed[kCommandAt - 16], &command, 2);
    std::memcpy(&fixed[kFlagsAt - 16], &flags, 2);
    fixed[kKindAt - 16] = static_cast<char>(kind);
    std::memcpy(&fixed[kCountAt - 16], &count, 2);
    std::memcpy(&fixed[kPeerAt - 16], &peer, 8);
    std::memcpy(&fixed[kTsAt - 16], &ts, 8);
    return Module::rawPacket(UCP::PKT::CallMessage::kType, 0, 0, fixed + entries);
}

// The record's entries without the group around them.
void writeFields(Entries& e, const CallRecord& r)
{
    e.u32(KeyKind, r.peerKind).text(KeyLocalNumber, r.localNumber);
    e.group(KeyPeer).u64(KeyUser, r.peerId).text(KeyName, r.peerName).text(KeyInternational, r.peerNumber).end();
    e.u64(KeyTs, r.ts).u64(KeyTime, r.time).u32(KeyDirection, r.direction).u32(KeyDuration, r.duration);
    e.u32(KeyStatus, r.status).u32(KeyFlags, r.flags).s64(KeyCost, r.cost);
}

} // namespace

CallHistory::CallHistory(Module& module) : m(module), m_state(module.m_server.store(), "calls") {}

std::vector<CallRecord> CallHistory::load(uint64_t owner)
{
    std::vector<CallRecord> out;
    const nlohmann::json doc = m_state.load(owner);
    // A document that did not parse is no object and reads as an empty history.
    if (doc.is_object())
        for (const auto& j : doc.value("calls", nlohmann::json::array())) out.push_back(fromJson(j));
    return out;
}

void CallHistory::save(uint64_t owner, const std::vector<CallRecord>& calls)
{
    nlohmann::json list = nlohmann::json::array();
    for (const CallRecord& r : calls) list.push_back(toJson(r));
    m_state.save(owner, {{"calls", list}});
}

void CallHistory::writeRecord(Entries& e, const CallRecord& r)
{
    e.group(KeyRecord);
    writeFields(e, r);
    e.end();
}

uint64_t CallHistory::addCall(uint64_t owner, CallRecord r, bool push)
{
    return m.onIo([&] {
        std::vector<CallRecord> calls = load(owner);
        // A ts of 0 asks for a new one, which the caller gets back. changed takes a fresh stamp
        // even when ts was given, so a sync also picks up a call entered with an old ts.
        if (r.ts == 0) r.ts = m.newStamp();
        r.changed = m.newStamp();
        calls.push_back(r);
        // Newest first, one record per ts.
        std::stable_sort(calls.begin(), calls.end(),
                         [](const CallRecord& a, const CallRecord& b) { return a.ts > b.ts; });
        save(owner, calls);
        if (push) {
            // A pushed record goes without the KeyRecord group that pages put around each one.
            Entries e;
            writeFields(e, r);
            m.toUsers({owner}, callMessage(Pushed, 0, 0, 0, 0, 0, e.bytes()));
        }
        return r.ts;
    });
}

std::vector<CallRecord> CallHistory::calls(uint64_t owner)
{
    return m.onIo([&] { return load(owner); });
}

void CallHistory::onRequest(Connection& c, const std::string& b)
{
    const uint16_t command = Wire::u16At(b, kCommandAt);
    if (m_knobs.refused(m, c, b, command)) return;
    switch (command) {
    case Page: return page(c, b, false);
    case GroupPage: return page(c, b, true);
    case ClearAlert: return clearAlert(c, b);
    default:
        if (Wire::requestId(b)) m.replyError(c, b, NotSupported, "Unknown call message");
    }
}

void CallHistory::page(Connection& c, const std::string& b, bool group)
{
    // A count of 0 is treated as a sync, so the limit below is at least 1 whenever it applies.
    const bool sync = (Wire::u16At(b, kFlagsAt) & kSyncFlag) != 0 || Wire::u16At(b, kCountAt) == 0;
    const uint16_t count = Wire::u16At(b, kCountAt);
    const uint8_t kind = static_cast<uint8_t>(b[kKindAt]);
    const uint64_t peer = Wire::u64At(b, kPeerAt);
    const uint64_t cursor = Wire::u64At(b, kTsAt);
    Entries e;
    uint16_t n = 0;
    uint64_t last = cursor;
    for (const CallRecord& r : load(c.userId)) {
        // Kinds are compared just as 2 or not 2, so a request of kind 0 matches a record of kind
        // 1.
        if (group && (r.peerId != peer || (r.peerKind == 2) != (kind == 2))) continue;
        // Paging goes down by ts: with 50, 40, 30, 20, a count of 2 and cursor 0 it gives 50 and
        // 40 with last 40, and cursor 40 then gives 30 and 20. Sync takes what changed after the
        // cursor: cursor 7 and changes 9, 5, 8 give 9 and 8, with last 9.
        if (sync ? r.changed <= cursor : (cursor != 0 && r.ts >= cursor)) continue;
        writeRecord(e, r);
        last = sync ? std::max(last, r.changed) : r.ts;
        // Sync runs through the whole list: it is ordered by ts, not by changed, so stopping early
        // could put the cursor past records not sent.
        if (++n == count && !sync) break;
    }
    std::string reply = callMessage(group ? GroupPageReply : PageReply, sync ? kSyncFlag : 0, group ? kind : 0, n,
                                    group ? peer : 0, last, e.bytes());
    m.sendBytes(c, Wire::asResponse(std::move(reply), b, true));
}

void CallHistory::clearAlert(Connection& c, const std::string& b)
{
    const uint8_t kind = static_cast<uint8_t>(b[kKindAt]);
    const uint64_t peer = Wire::u64At(b, kPeerAt);
    const uint64_t ts = Wire::u64At(b, kTsAt);
    std::vector<CallRecord> calls = load(c.userId);
    auto it = std::find_if(calls.begin(), calls.end(), [&](const CallRecord& r) {
        return r.ts == ts && r.peerId == peer && (r.peerKind == 2) == (kind == 2);
    });
    if (it == calls.end()) {
        if (Wire::requestId(b)) m.replyError(c, b, NotFound, "No such call");
        return;
    }
    it->flags &= ~kAlertFlag;
    // A new stamp lets the next sync deliver the cleared record.
    it->changed = m.newStamp();
    save(c.userId, calls);
    if (Wire::requestId(b)) m.replyOk(c, b);
    const std::string entries = Entries().u64(KeyUser, peer).u32(KeyKind, kind == 2 ? 2 : 1).u64(KeyStamp, ts).bytes();
    // Queued before sending, since the packet carries the stamp that queue() returns.
    const uint64_t stamp = m.events().queue(c.userId, kAlertClearedEvent, entries);
    m.toUsers({c.userId}, Events::packet(ServiceEvent{stamp, kAlertClearedEvent, entries}), &c);
}

} // namespace DevService::Chat
