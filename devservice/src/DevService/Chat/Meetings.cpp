/*
 * Answers the meeting requests of chat clients and lets other threads store, read and announce
 * meetings. Each operation loads the whole meeting map from one stored document, works on that
 * copy and, if it changed something, saves the whole map again. A changing request is saved first,
 * then answered, then told to the people concerned as an event that skips the calling connection.
 * Invitations also go out as messages in the invitee's assistant chat, and the meeting keeps their
 * stamps so that they can be restated. Load, change and save must not interleave, so the calls for
 * other threads go through onIo.
 */
#include "DevService/Chat/Meetings.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Control.h"
#include "DevService/Chat/Entries.h"
#include "DevService/Chat/Events.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/MeetingPacket.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace DevService::Chat {

namespace {

// Entry ids in the key-value part of meeting packets. They are wire format, so a changed number
// breaks the clients that read or write it.
enum Key : uint32_t {
    KeyVersion = 13,
    KeyStatus = 49,
    KeyUser = 65,
    KeyOwner = 83,
    KeyMeetingId = 145,
    KeyAttendees = 148,
    KeyAttendeesVersion = 149,
    KeyPrevious = 150,
    KeyAttendee = 151,
    KeyUsers = 152,
    KeyBridge = 153,
    KeyBridgeKey = 154,
};

// Offsets from the start of the whole packet, header included: a 16-bit command and a 64-bit
// meeting id.
constexpr size_t kCommandAt = 16, kIdAt = 24;

// The record's entries as UCP::MeetingInfo writes them.
std::string recordEntries(const UCP::MeetingInfo& info)
{
    // A scratch packet: the header and fixed part are cut off below, so its zero id and command
    // never reach anyone.
    UCP::PKT::MeetingPacket p(0, 0, 256);
    info.write(p);
    return Wire::bytesOf(p).substr(Wire::kHeaderSize + UCP::PKT::MeetingPacket::kFixedSize);
}

// Attendees and notices become two-element arrays, so user 102 who accepted is stored as [102, 1].
// fromJson reads them by position and the other members by name, so both functions must change
// together.
nlohmann::json toJson(const Meeting& mt)
{
    nlohmann::json attendees = nlohmann::json::array();
    for (const auto& [user, state] : mt.attendees) attendees.push_back({user, state});
    nlohmann::json notices = nlohmann::json::array();
    for (const auto& [user, stamp] : mt.notices) notices.push_back({user, stamp});
    const UCP::MeetingInfo& i = mt.info;
    return {{"id", mt.id},
            {"title", i.textOne},
            {"desc", i.textTwo},
            {"start", i.numberOne},
            {"invite", i.numberTwo},
            {"recur", i.valueOne},
            {"tz", i.valueTwo},
            {"owner", i.valueThree},
            {"code", i.textThree},
            {"url", i.textFour},
            {"version", i.valueFour},
            {"aversion", i.valueFive},
            {"attendees", attendees},
            {"notices", notices}};
}

// A missing member falls back to zero, an empty string or an empty list, so a document without it
// still loads. A pair with fewer than two elements throws from at().
Meeting fromJson(const nlohmann::json& j)
{
    Meeting mt;
    mt.id = j.value("id", uint64_t(0));
    UCP::MeetingInfo& i = mt.info;
    i.textOne = j.value("title", std::string());
    i.textTwo = j.value("desc", std::string());
    i.numberOne = j.value("start", uint32_t(0));
    i.numberTwo = j.value("invite", uint32_t(0));
    i.valueOne = j.value("recur", uint64_t(0));
    i.valueTwo = j.value("tz", uint64_t(0));
    i.valueThree = j.value("owner", uint64_t(0));
    i.textThree = j.value("code", std::string());
    i.textFour = j.value("url", std::string());
    i.valueFour = j.value("version", uint64_t(0));
    i.valueFive = j.value("aversion", uint64_t(0));
    for (const auto& a : j.value("attendees", nlohmann::json::array()))
        mt.attendees.emplace_back(a.at(0).get<uint64_t>(), a.at(1).get<uint8_t>());
    for (const auto& n : j.value("notices", nlohmann::json::array()))
        mt.notices[n.at(0).get<uint64_t>()] = n.at(1).get<uint64_t>();
    return mt;
}

// The invitation as the invitee's bell reads it.
Injection inviteNotice(const Meeting& mt, uint64_t user, const std::string& status)
{
    Injection n;
    // User 0 is the assistant, so this is the chat between it and the invitee.
    n.chat = Module::privateChatId(0, user);
    // Title and start time are read from the meeting at the time of the call, so a restated notice
    // carries their current values along with the new status.
    n.appMeta = nlohmann::json{{"type", "meeting-invite"},        {"meetingId", mt.id},
                               {"meetingTitle", mt.info.textOne}, {"meetingStartTime", mt.info.numberOne},
                               {"from", mt.info.valueThree},      {"status", status}}
                    .dump();
    return n;
}

} // namespace

Meetings::Meetings(Module& module) : m(module), m_state(module.m_server.store(), "meetings") {}

// A document that is not a JSON object gives an empty map. The map is ordered by id, which put and
// Create rely on to find the highest one.
std::map<uint64_t, Meeting> Meetings::load()
{
    std::map<uint64_t, Meeting> out;
    const nlohmann::json doc = m_state.load(0);
    if (doc.is_object())
        for (const auto& j : doc.value("meetings", nlohmann::json::array()))
            out[j.value("id", uint64_t(0))] = fromJson(j);
    return out;
}

// Replaces the whole document, so the caller must pass every meeting it loaded; one left out is
// gone.
void Meetings::save(const std::map<uint64_t, Meeting>& all)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, mt] : all) list.push_back(toJson(mt));
    m_state.save(0, {{"meetings", list}});
}

// Bytes 0 to 7 hold the user id in host byte order, 8 to 14 stay zero and 15 is the state. On a
// little-endian host user 102 with state 1 gives 0x66, fourteen zero bytes and 0x01.
std::string Meetings::attendeeRecord(uint64_t userId, uint8_t state)
{
    std::string r(16, '\0');
    std::memcpy(r.data(), &userId, 8);
    r[15] = static_cast<char>(state);
    return r;
}

// The attendee's state plays no part: one who rejected still gets events and may read the meeting
// until removed.
std::vector<uint64_t> Meetings::people(const Meeting& mt)
{
    std::vector<uint64_t> out{mt.info.valueThree};
    for (const auto& [user, state] : mt.attendees) out.push_back(user);
    return out;
}

void Meetings::event(const Meeting& mt, uint32_t code, uint64_t version, const Connection* except)
{
    event(people(mt), mt, code, version, except);
}

void Meetings::event(const std::vector<uint64_t>& users, const Meeting& mt, uint32_t code, uint64_t version,
                     const Connection* except)
{
    Entries e;
    e.u64(KeyMeetingId, mt.id);
    // A cancelled meeting has no version left to compare, so the entry is left out and the
    // caller's 0 is not sent.
    if (code != Cancelled) e.u64(KeyVersion, version);
    for (uint64_t user : users) {
        // Queued before it is sent, because the packet carries the stamp that the queue gives for
        // this user. The packet is therefore built anew for each user.
        const uint64_t stamp = m.events().queue(user, code, e.bytes());
        m.toUsers({user}, Events::packet(ServiceEvent{stamp, code, e.bytes()}), except);
    }
}

// Writes the stamp into the caller's meeting only, so it must run before save or the notice can't
// be restated later. The owner gets no notice.
void Meetings::noticeInvite(Meeting& mt, uint64_t user)
{
    if (user == mt.info.valueThree) return;
    try {
        mt.notices[user] = m.control().inject(inviteNotice(mt, user, "pending"));
    } catch (const std::invalid_argument&) {
        // The invitee's chat refuses the assistant: the invitation stays in the meetings list.
    }
}

// With a user given, that attendee's notice is restated whatever the state. With user 0 only
// unanswered ones are: if 102 has accepted and 103 is still at state 0, cancelling restates the
// notice of 103 alone.
void Meetings::restateNotices(const Meeting& mt, uint64_t user, const std::string& status)
{
    for (const auto& [attendee, stamp] : mt.notices) {
        if (user != 0 && attendee != user) continue;
        const auto id = attendee; // clang before 16 cannot capture a structured binding
        auto a = std::find_if(mt.attendees.begin(), mt.attendees.end(), [id](const auto& x) { return x.first == id; });
        if (user == 0 && (a == mt.attendees.end() || a->second != 0)) continue;
        // Caught inside the loop, so one attendee's missing chat does not keep the others from
        // being restated.
        try {
            m.control().restate(inviteNotice(mt, attendee, status), stamp);
        } catch (const std::invalid_argument&) {
            // The attendee's assistant chat is gone: nothing to restate.
        }
    }
}

// Takes only the fixed part from the temporary packet; rawPacket writes a new header whose length
// covers the entries too. The request id is 0 here: activate and end send the packet like that,
// while request handlers pass it through Wire::asResponse.
std::string Meetings::replyPacket(uint16_t command, uint64_t id, const std::string& entries)
{
    UCP::PKT::MeetingPacket head(id, command, 0);
    return Module::rawPacket(UCP::PKT::MeetingPacket::kType, 0, 0,
                             Wire::bytesOf(head).substr(Wire::kHeaderSize) + entries);
}

uint64_t Meetings::put(const Meeting& meeting)
{
    return m.onIo([&] {
        auto all = load();
        Meeting mt = meeting;
        // One above the highest id, leaving gaps unfilled: 1, 2 and 5 give 6. A nonzero id
        // replaces the meeting stored under it, and no event is sent either way.
        if (mt.id == 0) mt.id = all.empty() ? 1 : all.rbegin()->first + 1;
        all[mt.id] = mt;
        save(all);
        return mt.id;
    });
}

// Gives a copy; a change to it takes effect only through put.
std::optional<Meeting> Meetings::meeting(uint64_t id)
{
    return m.onIo([&]() -> std::optional<Meeting> {
        auto all = load();
        auto it = all.find(id);
        if (it == all.end()) return std::nullopt;
        return it->second;
    });
}

// Stores nothing and queues no event: only sessions connected now hear of the conference. An
// unknown id is ignored.
void Meetings::activate(uint64_t id, uint64_t bridgeId, uint64_t bridgeKey, uint32_t status)
{
    m.onIo([&] {
        auto all = load();
        auto it = all.find(id);
        if (it == all.end()) return;
        Entries e;
        e.u64(KeyBridge, bridgeId).u64(KeyBridgeKey, bridgeKey).u64(KeyOwner, it->second.info.valueThree);
        e.u32(KeyStatus, status);
        m.toUsers(people(it->second), replyPacket(Active, id, e.bytes()));
    });
}

void Meetings::end(uint64_t id)
{
    m.onIo([&] {
        auto all = load();
        if (auto it = all.find(id); it != all.end()) m.toUsers(people(it->second), replyPacket(Ended, id, {}));
    });
}

void Meetings::onRequest(Connection& c, const std::string& b)
{
    const uint16_t command = Wire::u16At(b, kCommandAt);
    const uint64_t id = Wire::u64At(b, kIdAt);
    // Without a request id there is nothing to answer to, so the packet is ignored before it can
    // change anything.
    if (!Wire::requestId(b)) return;
    // Checked before loading, so a request refused by a knob leaves the meetings as they are.
    if (m_knobs.refused(m, c, b, command)) return;
    const auto req = Wire::readKV(b, UCP::PKT::MeetingPacket::kFixedSize);
    auto all = load();
    if (command == Create) {
        UCP::MeetingInfo given;
        given.readPacket(*req);
        Meeting mt;
        mt.id = all.empty() ? 1 : all.rbegin()->first + 1;
        // Only these fields come from the client. Owner, code, link and both versions are set by
        // the server, whatever the request holds.
        mt.info.textOne = given.textOne;
        mt.info.textTwo = given.textTwo;
        mt.info.numberOne = given.numberOne;
        mt.info.valueOne = given.valueOne;
        mt.info.valueTwo = given.valueTwo;
        mt.info.valueThree = c.userId;
        // A six-digit code from 100000 to 999999; the product is taken modulo 900000 before the
        // addition. Meeting 1 gets 107919 and meeting 200 gets 783800, since 1583800 leaves
        // 683800. 7919 shares no factor with 900000, so codes repeat only after 900000 ids.
        mt.info.textThree = std::to_string(100000 + mt.id * 7919 % 900000);
        mt.info.textFour = m.m_server.baseUrl() + "/meet/" + mt.info.textThree;
        mt.info.valueFour = 1;
        mt.info.valueFive = 1;
        all[mt.id] = mt;
        save(all);
        m.sendBytes(c, Wire::asResponse(replyPacket(Create, mt.id, recordEntries(mt.info)), b, true));
        return event(mt, Created, mt.info.valueFour, &c);
    }
    if (command == List) {
        Entries e;
        for (const auto& [mid, mt] : all) {
            const auto who = people(mt);
            if (std::find(who.begin(), who.end(), c.userId) == who.end()) continue;
            e.u64(KeyMeetingId, mid).raw(recordEntries(mt.info)).end();
        }
        return m.sendBytes(c, Wire::asResponse(replyPacket(List, 0, e.bytes()), b, true));
    }
    auto it = all.find(id);
    if (it == all.end()) return m.replyError(c, b, NotFound, "No such meeting");
    // A reference into the loaded map, so changes made through it are what save(all) writes.
    Meeting& mt = it->second;
    // Only the owner changes a meeting; its attendees may read it and answer their invitation.
    const auto who = people(mt);
    const bool owner = mt.info.valueThree == c.userId;
    // An outsider gets the same answer as for an unknown id and so does not learn that the meeting
    // exists.
    if (!owner && std::find(who.begin(), who.end(), c.userId) == who.end())
        return m.replyError(c, b, NotFound, "No such meeting");
    if (!owner && (command == Update || command == Invite || command == Remove || command == Cancel))
        return m.replyError(c, b, Forbidden, "Not the owner");
    Entries e;
    switch (command) {
    case LoadOne: return m.sendBytes(c, Wire::asResponse(replyPacket(LoadOne, id, recordEntries(mt.info)), b, true));
    case Update: {
        UCP::MeetingInfo given;
        given.readPacket(*req);
        mt.info.textOne = given.textOne;
        mt.info.textTwo = given.textTwo;
        mt.info.numberOne = given.numberOne;
        mt.info.valueOne = given.valueOne;
        mt.info.valueTwo = given.valueTwo;
        // Counts changes to the meeting's own fields; attendee changes count in valueFive instead.
        ++mt.info.valueFour;
        save(all);
        m.sendBytes(c, Wire::asResponse(replyPacket(Update, id, recordEntries(mt.info)), b, true));
        return event(mt, Changed, mt.info.valueFour, &c);
    }
    case Invite:
    case Remove: {
        std::vector<uint64_t> users;
        bool single = false;
        for (UCP::PKT::KVCursor cur(*req); cur.hasEntry(); cur.nextSibling()) {
            if (cur.id() == KeyUser) {
                users.push_back(cur.getU64());
                single = true;
            } else if (cur.id() == KeyUsers) {
                std::string bytes;
                cur.copyString(bytes);
                // Packed 8-byte ids. An incomplete one at the end is ignored: 20 bytes give two
                // users.
                for (size_t at = 0; at + 8 <= bytes.size(); at += 8) users.push_back(Wire::u64At(bytes, at));
            }
        }
        const uint64_t previous = mt.info.valueFive;
        std::vector<uint64_t> moved; // invited or removed now
        // The attendee is searched afresh for each user, since adding or erasing invalidates
        // earlier iterators. An id named twice is handled once, as the second search sees the
        // first one's effect.
        for (uint64_t user : users) {
            auto a =
                std::find_if(mt.attendees.begin(), mt.attendees.end(), [&](const auto& x) { return x.first == user; });
            if (command == Invite && a == mt.attendees.end()) {
                mt.attendees.emplace_back(user, 0);
                noticeInvite(mt, user);
                moved.push_back(user);
            }
            if (command == Remove && a != mt.attendees.end()) {
                mt.attendees.erase(a);
                mt.notices.erase(user);
                moved.push_back(user);
            }
        }
        // Rises by one per request, however many users moved, and also when none did.
        ++mt.info.valueFive;
        save(all);
        // A request naming one user is answered with the version before and after, for example 4
        // and 5, and for an invite with the new record too. A list of users gets the new version
        // only.
        if (single) e.u64(KeyPrevious, previous);
        e.u64(KeyAttendeesVersion, mt.info.valueFive);
        // The exchange stands last so that it runs only for a single invite; removals and lists
        // leave the knob set for the next one.
        if (single && command == Invite && !m_omitAttendee.exchange(false))
            e.str(KeyAttendee, attendeeRecord(users.front(), 0));
        m.sendBytes(c, Wire::asResponse(replyPacket(command, id, e.bytes()), b, true));
        event(mt, AttendeesChanged, mt.info.valueFive, &c);
        // A changed meeting of version 0 makes the invited and the removed load their lists again,
        // which then hold the meeting or no longer do.
        return event(moved, mt, Changed, 0, &c);
    }
    case Attendees: {
        std::string records;
        for (const auto& [user, state] : mt.attendees) records += attendeeRecord(user, state);
        e.u64(KeyAttendeesVersion, mt.info.valueFive).str(KeyAttendees, records);
        return m.sendBytes(c, Wire::asResponse(replyPacket(Attendees, id, e.bytes()), b, true));
    }
    case AcceptInvite:
    case RejectInvite: {
        auto a =
            std::find_if(mt.attendees.begin(), mt.attendees.end(), [&](const auto& x) { return x.first == c.userId; });
        if (a == mt.attendees.end()) return m.replyError(c, b, Forbidden, "Not invited");
        // An earlier answer is simply overwritten, so an attendee may change from rejected to
        // accepted and back.
        a->second = command == AcceptInvite ? 1 : 2;
        ++mt.info.valueFive;
        save(all);
        m.replyOk(c, b);
        restateNotices(mt, c.userId, command == AcceptInvite ? "accepted" : "rejected");
        return event(mt, AttendeesChanged, mt.info.valueFive, &c);
    }
    case Cancel: {
        // A copy, because erase destroys the meeting that mt refers to, while its people and
        // notices are still needed below.
        const Meeting gone = mt;
        all.erase(it);
        save(all);
        m.replyOk(c, b);
        restateNotices(gone, 0, "canceled");
        return event(gone, Cancelled, 0, &c);
    }
    // Active and Ended also land here when a client sends them, as they only go from server to
    // client.
    default: return m.replyError(c, b, NotSupported, "Unknown meeting command");
    }
}

} // namespace DevService::Chat
