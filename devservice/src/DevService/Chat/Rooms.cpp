// Room requests: start and load, join, kick, leave, subject, shared history.
#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/Ok.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLaunch.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/RoomUpdate.h"
#include "UCP/PKT/ShareHistory.h"
#include "UCP/Key.h"

#include <algorithm>

namespace DevService::Chat {

namespace {

// Set in the first half of the id of each room created here, with the room's serial number in the
// bits below.
constexpr uint64_t kRoomKind = uint64_t(1) << 60;
constexpr uint64_t kPhoneUserTop = 1; // top byte of a phone-number user id

// Reads the chat id from bytes 16 to 31 of the raw message. Copying the bytes avoids any demand on
// their alignment.
UCP::ChatID chatAt16(const std::string& b)
{
    UCP::ChatID id;
    std::memcpy(&id, b.data() + 16, 16);
    return id;
}

// Builds the full state of a room as a RoomLaunch packet, used both for loading a room and for
// telling users about a new or joined one. Empty strings are left out.
std::string roomState(const ChatRow& room, const std::vector<Member>& members)
{
    UCP::PKT::RoomLaunch p(room.id);
    p.setChatIndex(room.index);
    p.setRoomVersion(room.version);
    p.setRoomValue(room.value);
    if (!room.subject.empty()) p.addString(3, room.subject);
    p.addU64(UCP::Key::TimeStamp, room.value);
    if (!room.text.empty()) p.addString(40, room.text);
    if (!room.info.empty()) p.addString(64, room.info);
    // Each member takes 24 bytes: user id, join stamp, read stamp, so three members take 72. The
    // order differs from the 32-byte records in Resolve::addChat, where the read stamp comes
    // before the join stamp.
    uint8_t* rec = p.reserveString(50, static_cast<uint32_t>(members.size() * 24));
    for (const Member& m : members) {
        std::memcpy(rec, &m.userId, 8);
        std::memcpy(rec + 8, &m.joined, 8);
        std::memcpy(rec + 16, &m.readStamp, 8);
        rec += 24;
    }
    return Wire::bytesOf(p);
}

} // namespace

// Reads the member list from the store at the time of the call, so membership changes must be
// stored first or the packet shows the old list.
void Module::sendRoomState(const std::vector<uint64_t>& users, const ChatRow& room)
{
    toUsers(users, roomState(room, m_store.members(room.index)));
}

// One request serves two purposes, told apart by the chat id: a nonzero id loads that room, an
// all-zero id starts a new one from the entries that follow.
void Module::roomLaunch(Connection& c, const std::string& b)
{
    auto p = Wire::readKV(b, UCP::PKT::RoomLaunch::kFixedSize);
    const UCP::ChatID id = chatAt16(b);
    UCP::PKT::Ok ok(64);
    if (!id.isZero()) { // load an existing room: its state to this session, then the answer
        if (id.isPrivate()) return replyError(c, b, BadRequest, "Not a room");
        // An empty result ends the request with no reply from here; the other handlers below treat
        // memberChat the same way.
        auto room = memberChat(c, b, id);
        if (!room) return;
        sendBytes(c, roomState(*room, m_store.members(room->index)));
        ok.addChatID(UCP::Key::ChatId, room->id);
        ok.addU64(UCP::Key::TimeStamp, room->version);
        return reply(c, b, ok, true);
    }
    // Start a new room.
    std::string subject, text, members;
    UCP::ChatID base;
    for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.next()) {
        switch (cur.id()) {
        case 3: cur.copyString(subject); break;
        case 40: cur.copyString(text); break;
        case 75: cur.copyString(members); break;
        case 38: base = cur.getChatID(); break;
        default: break; // room type values and start flags are not kept
        }
    }
    // The caller goes first because startRoom makes the first user the admin. Everything is
    // checked before startRoom runs, so a refused request creates nothing.
    std::vector<uint64_t> ids{c.userId};
    // Records are 24 bytes, of which just the leading user id is used. An incomplete record at the
    // end is ignored: 60 bytes give two members and 12 unused bytes.
    for (size_t off = 0; off + 24 <= members.size(); off += 24) {
        uint64_t uid;
        std::memcpy(&uid, members.data() + off, 8);
        // For example, 0x01000000000004D2 shifted right by 56 gives 1, so that user is skipped
        // without an error, whereas an unknown user of another kind refuses the whole request.
        if ((uid >> 56) == kPhoneUserTop) continue; // phone-number users have no chat session here
        if (!m_store.userById(uid)) return replyError(c, b, NotFound, "User not found");
        // Drops repeats, and the caller too if the list names it, so each user is added once.
        if (std::find(ids.begin(), ids.end(), uid) == ids.end()) ids.push_back(uid);
    }
    // The base chat is only checked for the caller's access; nothing from it goes into the new
    // room.
    if (!base.isZero() && !memberChat(c, b, base)) return;
    const ChatRow room = startRoom(ids, subject, text);
    ok.addChatID(UCP::Key::ChatId, room.id);
    ok.addU64(UCP::Key::TimeStamp, room.lastStamp);
    reply(c, b, ok, true);
}

// Creates the room, its members and its admin in one transaction, then sends the state to all of
// them. users must not be empty, since its first entry becomes the admin.
ChatRow Module::startRoom(const std::vector<uint64_t>& users, const std::string& subject, const std::string& text)
{
    const uint64_t stamp = newStamp();
    ChatRow room;
    m_store.transaction([&] {
        // The same stamp serves as the second half of the id, the room's last stamp and every
        // member's join stamp.
        const UCP::ChatID rid{kRoomKind | m_store.nextRoomSerial(), stamp};
        room = m_store.createChat(rid, stamp);
        room.subject = subject;
        room.text = text;
        room.version = 1;
        room.lastStamp = stamp;
        m_store.saveRoom(room);
        for (uint64_t uid : users) m_store.addMember(room.index, uid, stamp);
        m_store.setAdmin(room.index, users.front(), true);
    });
    // Sent after the transaction because sendRoomState reads the members back from the store.
    sendRoomState(users, room);
    return room;
}

void Module::roomJoin(Connection& c, const std::string& b)
{
    // The caller must have access to the room itself before it can add somebody else.
    auto room = memberChat(c, b, chatAt16(b));
    if (!room) return;
    if (room->id.isPrivate()) return replyError(c, b, BadRequest, "Not a room");
    const uint64_t who = Wire::u64At(b, 40);
    if (!m_store.userById(who)) return replyError(c, b, NotFound, "User not found");
    if (m_store.member(room->index, who)) return replyError(c, b, BadRequest, "Already a member");
    // The phone flag is read at byte 80 only when the message is long enough for the whole fixed
    // part; a shorter one counts as flag 0.
    const uint64_t stamp = addToRoom(
        *room, who, c.userId, b.size() >= Wire::kHeaderSize + UCP::PKT::RoomJoin::kFixedSize ? Wire::u64At(b, 80) : 0);
    UCP::PKT::Ok ok(64);
    ok.addChatID(UCP::Key::ChatId, room->id);
    ok.addU64(UCP::Key::TimeStamp, stamp);
    reply(c, b, ok, true);
}

// Does the join itself, without checking whether who exists or is already a member; roomJoin does
// both first. The caller's room row is changed in place, and the returned stamp is the one stored
// with the event.
uint64_t Module::addToRoom(ChatRow& room, uint64_t who, uint64_t actor, uint64_t phoneFlag)
{
    const uint64_t stamp = newStamp();
    room.version += 1;
    room.lastStamp = stamp;
    m_store.transaction([&] {
        m_store.addMember(room.index, who, stamp);
        m_store.saveRoom(room);
    });
    UCP::PKT::RoomJoin ev(room.id, room.index, who, 0);
    ev.setActor(actor);
    ev.setRoomVersion(room.version);
    ev.setPhoneFlag(phoneFlag);
    // The event is stored under the same stamp as the join, then sent out.
    m_store.addEvent(room.index, stamp, Wire::bytesOf(ev));
    toMembers(room.index, ev);
    // The newcomer also needs the full state, as the join event names only one user. The member is
    // already stored, so the list includes it.
    sendRoomState({who}, room);
    return stamp;
}

void Module::roomKick(Connection& c, const std::string& b)
{
    roomRemove(c, b, false);
}

void Module::roomLeave(Connection& c, const std::string& b)
{
    roomRemove(c, b, true);
}

// Shared by kick and leave, which differ in who is removed, the admin check and the event sent.
void Module::roomRemove(Connection& c, const std::string& b, bool leave)
{
    auto room = memberChat(c, b, chatAt16(b));
    if (!room) return;
    if (room->id.isPrivate()) return replyError(c, b, BadRequest, "Not a room");
    // A leave always concerns the caller, so any id in the message is not looked at.
    const uint64_t who = leave ? c.userId : Wire::u64At(b, 40);
    if (!m_store.member(room->index, who)) return replyError(c, b, NotFound, "Not a member of the room");
    // Removing somebody else takes an admin, but a kick aimed at oneself passes without that role.
    if (!leave && who != c.userId && !m_store.isAdmin(room->index, c.userId))
        return replyError(c, b, Forbidden, "Not an admin of the room");
    // Taken before the removal so that the removed user is still among those who get the event.
    const std::vector<uint64_t> before = memberIds(room->index);
    const uint64_t stamp = newStamp();
    room->version += 1;
    room->lastStamp = stamp;
    m_store.transaction([&] {
        m_store.removeMember(room->index, who);
        // The admin mark goes with the membership, so a user who is added again later does not
        // come back as admin.
        m_store.setAdmin(room->index, who, false);
        m_store.saveRoom(*room);
    });
    if (leave) {
        UCP::PKT::RoomLeave ev(room->id, room->index);
        ev.setMemberId(who);
        ev.setRoomVersion(room->version);
        m_store.addEvent(room->index, stamp, Wire::bytesOf(ev));
        toUsers(before, ev);
    } else {
        UCP::PKT::RoomKick ev(room->id, room->index, who, 0);
        ev.setActor(c.userId);
        ev.setRoomVersion(room->version);
        m_store.addEvent(room->index, stamp, Wire::bytesOf(ev));
        toUsers(before, ev);
    }
    UCP::PKT::Ok ok(64);
    ok.addChatID(UCP::Key::ChatId, room->id);
    ok.addU64(UCP::Key::TimeStamp, stamp);
    reply(c, b, ok, true);
}

// Changes the subject, and the info text if given. The edits go to the local row first and reach
// the store only through saveRoom.
void Module::roomUpdate(Connection& c, const std::string& b)
{
    auto room = memberChat(c, b, chatAt16(b));
    if (!room) return;
    if (room->id.isPrivate()) return replyError(c, b, BadRequest, "Not a room");
    auto p = Wire::readKV(b, UCP::PKT::RoomUpdate::kFixedSize);
    bool hasSubject = false;
    for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.next()) {
        if (cur.id() == 14) {
            cur.copyString(room->subject);
            hasSubject = true;
        } else if (cur.id() == 64) {
            cur.copyString(room->info);
        }
    }
    // An update with just the info text stops here, and its change is lost with the local row. An
    // empty subject that is present still counts.
    if (!hasSubject) return replyError(c, b, BadRequest, "No subject");
    room->version += 1;
    room->lastStamp = newStamp();
    m_store.saveRoom(*room);
    UCP::PKT::RoomUpdate ev(room->id, room->index,
                            static_cast<uint32_t>(room->subject.size() + room->info.size()) + 16);
    ev.setRoomValue(room->value);
    ev.setRoomVersion(room->version);
    ev.addString(14, room->subject);
    if (!room->info.empty()) ev.addString(64, room->info);
    toMembers(room->index, ev);
    UCP::PKT::Ok ok(64);
    ok.addChatID(UCP::Key::ChatId, room->id);
    ok.addU64(UCP::Key::TimeStamp, room->lastStamp);
    reply(c, b, ok, true);
}

// Widens how far back one member can see, without touching the room's version or last stamp.
void Module::shareHistory(Connection& c, const std::string& b)
{
    auto room = memberChat(c, b, chatAt16(b));
    if (!room) return;
    if (room->id.isPrivate()) return replyError(c, b, BadRequest, "Not a room");
    const uint64_t who = Wire::u64At(b, 48);
    auto member = m_store.member(room->index, who);
    if (!member) return replyError(c, b, NotFound, "Not a member of the room");
    // The member sees the history from the sharer's join on (a joined value only moves back).
    const uint64_t joined = std::min(member->joined, m_store.member(room->index, c.userId)->joined);
    m_store.setJoined(room->index, who, joined);
    // The event: the sharing user at 40, the member at 48, its time at 56, the new joined at 64.
    UCP::PKT::ShareHistory ev(room->id, room->index, who);
    ev.setU64At(40, c.userId);
    ev.setU64At(56, newStamp());
    ev.setU64At(64, joined);
    toMembers(room->index, ev, &c);
    UCP::PKT::Ok ok(32);
    ok.addChatID(UCP::Key::ChatId, room->id);
    reply(c, b, ok, true);
}

} // namespace DevService::Chat
