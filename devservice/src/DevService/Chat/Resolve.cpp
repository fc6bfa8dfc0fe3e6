/*
 * Turns one resolve request into one Ok answer. onRequest hands the bytes to read, which lists the
 * users and chats asked for, then walks that list and lets addUser or addChat append one group to
 * the answer for each, so the answer keeps the order of the request. Chats are limited to those
 * the caller belongs to. The knobs at the end change the leave-out sets, the failure counter and
 * the stored extras through onIo, the same state the handler reads.
 */
#include "DevService/Chat/Resolve.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Roster.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/Ok.h"
#include "UCP/PKT/ResolveRequest.h"
#include "UCP/Key.h"

#include <cstring>
#include <iostream>

namespace DevService::Chat {

namespace {

using Entry = UCP::PKT::KVPacket;

enum Key : uint32_t {
    kUser = 65,
    kChat = 22,
    kChannel = 82,
    kOwner = 83,
    kGuests = 30,
    kMembers = 143,
    kPropertyName = 114,
    kPropertyValue = 115,
};

// Writes eight bytes in the machine's own byte order and moves the caller's pointer past them, so
// consecutive calls fill a record without offsets.
void put64(uint8_t*& at, uint64_t v)
{
    std::memcpy(at, &v, 8);
    at += 8;
}

} // namespace

Resolve::Resolve(Module& module) : m(module) {}

// Flattens the request into one ordered list. Users are held by value and chats by their index in
// asked.chats: user 7, chat A, user 9 gives order (false, 7), (true, 0), (false, 9) and chats {A}.
// Any entry it does not expect throws, which onRequest turns into a BadRequest answer.
Resolve::Asked Resolve::read(const std::string& b)
{
    Asked asked;
    const auto p = Wire::readAs<UCP::PKT::ResolveRequest>(b);
    for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.next()) {
        // Users and chats count together, since order holds one pair for each of them.
        if (asked.order.size() > kMaxObjects) throw std::invalid_argument("too many objects");
        switch (cur.id()) {
        case kUser: asked.order.emplace_back(false, cur.getU64()); break;
        case kChat:
            asked.order.emplace_back(true, asked.chats.size());
            asked.chats.push_back(cur.getChatID());
            break;
        // The entry is accepted but its value is dropped; onRequest takes the channel from
        // Wire::channel instead.
        case kChannel: cur.getU32(); break;
        case 0:
            if (cur.entryType() != Entry::Group) throw std::invalid_argument("unexpected entry");
            break; // the end of an object's group
        default: throw std::invalid_argument("unexpected entry");
        }
    }
    return asked;
}

// Leaves the group open, so the caller can add more entries and must close it. Empty strings and
// zero values are written too.
void Resolve::writeUser(UCP::PKT::KVPacket& p, const User& u, const UserExtras& x)
{
    p.addString(3, u.displayName);
    p.addString(8, u.firstName);
    p.addString(9, u.lastName);
    p.addString(10, u.email);
    p.addString(72, u.phone);
    p.addString(67, x.profile);
    p.addU64(117, x.visibility);
    p.addU32(129, x.source);
    p.addU32(130, x.mcStatus);
}

// A left-out user gets no group at all, while an unknown id still gets a group holding just the
// id.
void Resolve::addUser(UCP::PKT::KVPacket& p, uint64_t id, uint64_t caller)
{
    if (m_leaveUsers.count(id)) return;
    p.addU64(kUser, id);
    // A stored user wins over a roster group with the same id. For a group, the display name joins
    // both names: "Ops" and "East" give "Ops East", and an empty last name gives "Ops" with no
    // trailing space.
    if (auto u = m.m_store.userById(id)) {
        writeUser(p, *u, m.m_objects.userExtras(id));
    } else if (auto g = m.m_roster->groupOf(caller, id)) {
        // A roster group of the caller's stands as a user for its record.
        p.addString(3, g->firstName + (g->lastName.empty() ? "" : " " + g->lastName));
        p.addString(8, g->firstName);
        p.addString(9, g->lastName);
        p.addU64(117, g->id);
        p.addU64(76, g->id);
        p.addU32(110, g->attr);
    }
    p.endGroup();
}

// Used by the knobs that attach data to a chat: an unknown chat throws before anything is stored.
uint32_t Resolve::chatIndex(const UCP::ChatID& chat)
{
    auto row = m.m_store.chat(chat);
    if (!row) throw std::invalid_argument("no such chat");
    return row->index;
}

// Every early return comes before the first entry is written, so a skipped chat never leaves a
// half-built group in the answer.
void Resolve::addChat(UCP::PKT::KVPacket& p, const UCP::ChatID& id, uint64_t caller)
{
    // Checked before the look-up, so leaving out a private chat also keeps it from being created
    // here.
    if (m_leaveChats.count({id.first, id.second})) return;
    auto chat = m.m_store.chat(id);
    // A private chat of the caller's (the assistant's too) exists from its first look-up.
    if (!chat && id.isPrivate() && (caller == id.first || caller == id.second) && !m.privateChatRefusal(id))
        chat = m.createPrivateChat(id);
    if (!chat) return;
    const auto me = m.m_store.member(chat->index, caller);
    if (!me) return;
    const ChatExtras x = m.m_objects.chatExtras(chat->index);
    p.addChatID(kChat, chat->id);
    p.addU64(kOwner, caller);
    p.addU64(UCP::Key::TimeStamp, chat->lastStamp);
    p.addU64(UCP::Key::Version, chat->version);
    p.addString(14, chat->subject);
    if (!x.uuid.empty()) p.addString(40, x.uuid);
    if (!x.appMeta.empty()) p.addString(64, x.appMeta);
    p.addU64(24, me->readStamp);
    p.addU64(51, chat->lastStamp);
    if (x.lastNumber) {
        p.addU64(78, x.lastNumber);
        p.addU32(94, x.ottNumber ? 1 : 0);
    }
    // Role bits 0x100: an admin of the room, unless a test gave the chat's roles outright.
    uint32_t userFlags = x.userFlags;
    // Extras that set 0x100 or 0x200 win over the stored role. For an admin, flags 0x1 become
    // 0x101, while 0x200 stays 0x200.
    if ((userFlags & 0x300) == 0 && !chat->id.isPrivate() && m.m_store.isAdmin(chat->index, caller)) userFlags |= 0x100;
    p.addU32(79, userFlags);
    p.addU32(111, x.globalFlags);
    const std::vector<Member> members = m.m_store.members(chat->index);
    // The reserved size must match what the loop writes: four 8-byte values a member, so three
    // members take 96 bytes.
    uint8_t* at = p.reserveString(kMembers, static_cast<uint32_t>(members.size() * 32));
    for (const Member& mb : members) {
        put64(at, mb.userId);
        put64(at, mb.readStamp);
        put64(at, 0);
        put64(at, mb.joined);
    }
    const std::vector<Guest> guests = m.m_objects.guests(chat->index);
    // Guests are a group within the chat's group: the count opens it, each guest closes its own,
    // and one more endGroup closes the list.
    if (!guests.empty()) {
        p.addU32(kGuests, static_cast<uint32_t>(guests.size()));
        for (const Guest& g : guests) {
            p.addU64(UCP::Key::ObjectId, g.id);
            p.addString(26, g.name);
            p.addString(3, g.text);
            p.addU64(UCP::Key::UserId, g.valueOne);
            p.addU64(66, g.valueTwo);
            p.endGroup();
        }
        p.endGroup();
    }
    if (!x.hubId.empty()) {
        p.addString(kPropertyName, "hub_id");
        p.addString(kPropertyValue, x.hubId);
    }
    p.endGroup();
}

void Resolve::onRequest(Connection& c, const std::string& b)
{
    if (!Wire::requestId(b)) return; // nothing to answer
    // Refusals are counted before parsing, so a malformed request uses one up, but a message
    // without a request id does not.
    if (m_fail > 0) {
        --m_fail;
        return m.replyError(c, b, m_failCode, m_failText);
    }
    Asked asked;
    try {
        asked = read(b);
    } catch (const std::exception& e) {
        std::cerr << "devservice: chat connection " << c.id() << ": bad resolve request: " << e.what() << "\n";
        return m.replyError(c, b, BadRequest, "Malformed resolve request");
    }
    UCP::PKT::Ok ok(512);
    for (const auto& [isChat, value] : asked.order) {
        if (isChat) {
            addChat(ok, asked.chats[value], c.userId);
        } else {
            addUser(ok, value, c.userId);
            // Recorded for every user asked, even one that is unknown or left out of the answer.
            c.resolved.insert({Wire::channel(b), value});
        }
    }
    m.reply(c, b, ok, true);
}

// --- knobs ---------------------------------------------------------------------------------------

void Resolve::leaveOut(std::vector<uint64_t> users, std::vector<UCP::ChatID> chats)
{
    // Both sets are replaced, not extended, so two empty lists bring every object back.
    m.onIo([&] {
        m_leaveUsers = {users.begin(), users.end()};
        m_leaveChats.clear();
        for (const auto& id : chats) m_leaveChats.emplace(id.first, id.second);
    });
}

void Resolve::failNext(int count, uint32_t code, std::string text)
{
    // The lambda refers to this call's parameters, so onIo has to finish running it before it
    // returns. A count of 0 ends the refusals.
    m.onIo([&] {
        m_fail = count;
        m_failCode = code;
        m_failText = std::move(text);
    });
}

void Resolve::setChatExtras(const UCP::ChatID& chat, const ChatExtras& extras)
{
    m.onIo([&] { m.m_objects.putChatExtras(chatIndex(chat), extras); });
}

void Resolve::addGuest(const UCP::ChatID& chat, const Guest& guest)
{
    m.onIo([&] { m.m_objects.putGuest(chatIndex(chat), guest); });
}

} // namespace DevService::Chat
