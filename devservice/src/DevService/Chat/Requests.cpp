// Requests and client events about users, history and messages.
#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Events.h"
#include "DevService/Chat/Messages.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Numbers.h"
#include "DevService/Chat/Profiles.h"
#include "DevService/Chat/Roster.h"
#include "DevService/Chat/Search.h"
#include "DevService/Chat/VersionedUserData.h"
#include "DevService/Chat/Wire.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/Key.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/CnfInvite.h"
#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/LookupRequest.h"
#include "UCP/PKT/MessageReadStatus.h"
#include "UCP/PKT/MessageUserData.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/Ok.h"
#include "UCP/PKT/PChatLaunch.h"
#include "UCP/PKT/UserData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>

namespace DevService::Chat {

namespace {

constexpr uint32_t kHistoryFlag = UCP::PKT::BasePacket::History;
constexpr uint32_t kWipe = UCP::PKT::ChatMessage::kWipe;
constexpr uint32_t kPeer = UCP::ChatMessageInfo::kPeer;
constexpr uint32_t kDefaultPage = 50;
constexpr uint32_t kMaxPage = 500;

uint32_t pageSize(uint32_t asked)
{
    return asked == 0 ? kDefaultPage : std::min(asked, kMaxPage);
}

// raw as a server event: no response bits, no request id; sender fields patched by the caller.
std::string asEvent(std::string raw)
{
    uint32_t word =
        Wire::flagsWord(raw) & 0xFFFFFF & ~uint32_t(UCP::PKT::BasePacket::Response | UCP::PKT::BasePacket::Final);
    uint32_t zero = 0;
    std::memcpy(&raw[4], &word, 4);
    std::memcpy(&raw[12], &zero, 4);
    return raw;
}

void put64(std::string& raw, size_t off, uint64_t v)
{
    std::memcpy(&raw[off], &v, 8);
}

} // namespace

std::string Module::messageBytes(const ChatRow& chat, const Message& m, uint32_t extraFlags, uint64_t reader)
{
    return messageBytes(chat, messageInfo(chat, m, reader), extraFlags);
}

std::string Module::messageBytes(const ChatRow& chat, const UCP::ChatMessageInfo& info, uint32_t extraFlags)
{
    UCP::PKT::ChatMessage p(chat.id, chat.index, info);
    p.addFlags(extraFlags);
    return Wire::bytesOf(p);
}

UCP::ChatMessageInfo Module::messageInfo(const ChatRow& chat, const Message& m, uint64_t reader)
{
    UCP::ChatMessageInfo info;
    UCP::PKT::KVCursor cur(reinterpret_cast<const uint8_t*>(m.entries.data()), static_cast<uint32_t>(m.entries.size()));
    info.readEntries(cur, false);
    if (reader)
        if (std::string own = m_store.messageUserData(chat.index, m.stamp, reader); !own.empty()) info.text4 = own;
    info.peerValue = m.peerValue;
    info.senderId = m.sender;
    info.timestamp = m.stamp;
    info.timestamp2 = m.stamp2;
    info.hasPeer = (m.flags & kPeer) != 0;
    // Reactions: packed records of code (u32) and user (u64).
    if (const std::vector<Reaction> reactions = m_store.reactions(chat.index, m.stamp); !reactions.empty()) {
        info.list12.clear();
        for (const Reaction& r : reactions) {
            char record[12];
            std::memcpy(record, &r.code, 4);
            std::memcpy(record + 4, &r.userId, 8);
            info.list12.append(record, sizeof record);
        }
    }
    return info;
}

const char* Module::privateChatRefusal(const UCP::ChatID& id)
{
    if (!id.isPrivate() || privateChatId(id.first, id.second) != id || id.first == id.second) return kNotPrivateId;
    for (uint64_t user : {id.first, id.second})
        if (user != 0 && !m_store.userById(user)) return kNoSuchUser;
    return nullptr;
}

ChatRow Module::createPrivateChat(const UCP::ChatID& id)
{
    const uint64_t stamp = newStamp();
    std::optional<ChatRow> row;
    m_store.transaction([&] {
        row = m_store.createChat(id, stamp);
        for (uint64_t user : {id.first, id.second})
            if (user != 0) m_store.addMember(row->index, user, stamp);
    });
    return *row;
}

std::optional<ChatRow> Module::memberChat(Connection& c, const std::string& req, const UCP::ChatID& id)
{
    auto fail = [&](uint32_t code, const char* text) -> std::optional<ChatRow> {
        if (Wire::requestId(req)) replyError(c, req, code, text);
        return std::nullopt;
    };
    if (id.isZero()) return fail(BadRequest, "No chat given");
    auto row = m_store.chat(id);
    if (!row && id.isPrivate()) {
        // A private chat exists once one of its two users uses it.
        if (c.userId != id.first && c.userId != id.second) return fail(Forbidden, "Not a member of the chat");
        if (const char* refusal = privateChatRefusal(id)) {
            if (std::string_view(refusal) == kNoSuchUser) return fail(NotFound, "User not found");
            return fail(Forbidden, "Not a member of the chat");
        }
        row = createPrivateChat(id);
    }
    if (!row) return fail(NotFound, "Chat not found");
    if (!m_store.member(row->index, c.userId)) return fail(Forbidden, "Not a member of the chat");
    return row;
}

void Module::lookup(Connection& c, const std::string& b)
{
    auto p = Wire::readKV(b, UCP::PKT::LookupRequest::kFixedSize);
    if (p->u16At(16) != 1) {
        if (Wire::requestId(b)) replyError(c, b, NotSupported, "Unknown lookup command");
        return;
    }
    std::string number;
    for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.next())
        if (cur.id() == UCP::Key::PhoneNumber) cur.copyString(number);
    std::string digits;
    for (char ch : number)
        if (ch >= '0' && ch <= '9') digits += ch;
    auto u = m_store.userByPhoneDigits(digits);
    UCP::PKT::LookupRequest answer(1, static_cast<uint32_t>(number.size()) + 128);
    answer.addU64(UCP::Key::UserId, u ? u->id : 0);
    answer.addString(UCP::Key::PhoneNumber, number);
    answer.addString(72, u ? u->displayName : std::string());
    answer.addString(73, u ? u->firstName : std::string());
    answer.addString(74, u ? u->lastName : std::string());
    if (Wire::requestId(b)) return reply(c, b, answer, true);
    send(c, answer);
}

void Module::objectInfo(Connection& c, const std::string& b)
{
    auto p = Wire::readKV(b, UCP::PKT::ObjectInfo::kFixedSize);
    const uint16_t kind = p->u16At(16), command = p->u16At(18);
    const uint64_t id = p->u64At(24);
    const bool request = Wire::requestId(b) != 0;
    if (kind == Profiles::kUserKind) return m_profiles->onObjectInfo(c, b);
    if (kind == Roster::kRosterKind || kind == Roster::kGroupInfoKind) return m_roster->onObjectInfo(c, b);
    if (kind == Numbers::kLookupKind && command == Numbers::kLookupCommand) return m_numbers->onLookup(c, b);
    if (kind == 7 && command == 2) { // subscription
        UCP::PKT::ObjectInfo info(7, 3, 0);
        info.setObjectId(id);
        info.setSecondValue(1);
        if (request) return reply(c, b, info, true);
        return send(c, info);
    }
    if (request) replyError(c, b, NotSupported, "Unknown object command");
}

void Module::history(Connection& c, const std::string& b)
{
    auto p = Wire::readKV(b, UCP::PKT::HistoryRequest::kFixedSize);
    const uint8_t kind = p->u8At(16);
    UCP::ChatID chatId;
    uint64_t from = 0;
    uint32_t quantity = 0, chatType = 0;
    int32_t direction = 0;
    for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.next()) {
        switch (cur.id()) {
        case UCP::Key::ChatId: chatId = cur.getChatID(); break;
        case UCP::Key::FromStamp: from = cur.getU64(); break;
        case UCP::Key::Quantity: quantity = cur.getU32(); break;
        case 41: direction = cur.getS32(); break;
        case 60: chatType = cur.getU32(); break;
        default: break;
        }
    }
    // Messages and the room's membership events with after < stamp <= upTo (0: open), in stamp
    // order; gives the last stamp sent (after when none).
    auto stream = [&](const ChatRow& chat, const std::vector<Message>& msgs, uint64_t after, uint64_t upTo) {
        uint64_t last = after;
        const std::vector<RoomEvent> events = m_store.events(chat.index, after, upTo);
        auto ev = events.begin();
        auto sendEvent = [&] {
            std::string raw = ev->packet;
            const uint32_t word = Wire::flagsWord(raw) | kHistoryFlag;
            std::memcpy(&raw[4], &word, 4);
            sendBytes(c, Wire::asResponse(std::move(raw), b, false));
            last = std::max(last, ev->stamp);
            ++ev;
        };
        for (const Message& m : msgs) {
            while (ev != events.end() && ev->stamp < m.stamp) sendEvent();
            sendBytes(c, Wire::asResponse(messageBytes(chat, m, kHistoryFlag, c.userId), b, false));
            last = std::max(last, m.stamp);
        }
        while (ev != events.end()) sendEvent();
        return last;
    };
    UCP::PKT::Ok ok(256);
    switch (kind) {
    case 1: { // a page of one chat
        auto chat = memberChat(c, b, chatId);
        if (!chat) return;
        const uint32_t limit = pageSize(quantity);
        auto msgs = m_store.page(chat->index, from, limit, direction > 0);
        // The events that fall within the page; a short page reaches the end on its side.
        const bool full = msgs.size() == limit;
        if (direction > 0)
            stream(*chat, msgs, from, full ? msgs.back().stamp : 0);
        else
            stream(*chat, msgs, full ? msgs.front().stamp : 0, from == 0 ? 0 : from - 1);
        ok.addU32(1, static_cast<uint32_t>(msgs.size()));
        ok.addChatID(UCP::Key::ChatId, chat->id);
        ok.addU64(UCP::Key::TimeStamp, msgs.empty() ? 0 : (direction > 0 ? msgs.back().stamp : msgs.front().stamp));
        break;
    }
    case 2: { // recent chats: one run of entries per chat, a closing key, then the summary
        auto chats = m_store.chatsOf(c.userId, from, pageSize(quantity), chatType);
        for (const ChatRow& chat : chats) {
            auto me = m_store.member(chat.index, c.userId);
            ok.addChatID(UCP::Key::ChatId, chat.id);
            ok.addU64(UCP::Key::TimeStamp, chat.lastStamp);
            ok.addU32(25, chat.index);
            ok.addU64(51, me ? me->readStamp : 0);
            ok.endGroup();
        }
        ok.endGroup();
        ok.addU32(1, static_cast<uint32_t>(chats.size()));
        ok.addU64(UCP::Key::TimeStamp, chats.empty() ? 0 : chats.back().lastStamp);
        break;
    }
    case 3: { // everything since a time stamp, of one chat or of all the caller's chats
        std::vector<ChatRow> chats;
        if (!chatId.isZero()) {
            auto chat = memberChat(c, b, chatId);
            if (!chat) return;
            chats.push_back(*chat);
        } else {
            chats = m_store.chatsOf(c.userId, 0, 100000, 0);
        }
        uint64_t last = from;
        uint32_t count = 0;
        for (const ChatRow& chat : chats) {
            auto msgs = m_store.since(chat.index, from, 100000);
            last = std::max(last, stream(chat, msgs, from, 0));
            count += static_cast<uint32_t>(msgs.size());
        }
        ok.addU32(1, count);
        ok.addU64(UCP::Key::TimeStamp, last);
        break;
    }
    case 4: // flush time
        ok.addU64(UCP::Key::TimeStamp, serverTime());
        break;
    case 5: { // drop the chat from the caller's list
        auto chat = memberChat(c, b, chatId);
        if (!chat) return;
        m_store.setHidden(chat->index, c.userId, true);
        ok.addChatID(UCP::Key::ChatId, chat->id);
        // The user's sessions drop the chat from their lists (event 104).
        UCP::PKT::KVPacket drop(0, 0, 64);
        drop.addChatID(UCP::Key::ChatId, chat->id);
        drop.addU64(UCP::Key::Version, newStamp());
        m_events->push(c.userId, 104, Wire::bytesOf(drop).substr(Wire::kHeaderSize));
        break;
    }
    case 6: return m_search->onRequest(c, b);
    default: return replyError(c, b, BadRequest, "Unknown history kind");
    }
    reply(c, b, ok, true);
}

void Module::chatLoad(Connection& c, const std::string& b)
{
    const uint64_t peer = Wire::u64At(b, 16);
    if (!m_store.userById(peer) || peer == c.userId) return replyError(c, b, NotFound, "User not found");
    auto chat = memberChat(c, b, privateChatId(c.userId, peer));
    if (!chat) return;
    UCP::PKT::PChatLaunch answer(peer, 0);
    answer.setChatID(chat->id);
    answer.setChatIndex(chat->index);
    answer.setHistoryPosition(chat->lastStamp);
    auto members = m_store.members(chat->index);
    answer.addU64(UCP::Key::TimeStamp, chat->value);
    uint8_t* rec = answer.reserveString(50, static_cast<uint32_t>(members.size() * 24));
    for (const Member& m : members) {
        std::memcpy(rec, &m.userId, 8);
        std::memcpy(rec + 8, &m.joined, 8);
        std::memcpy(rec + 16, &m.readStamp, 8);
        rec += 24;
    }
    reply(c, b, answer, true);
}

void Module::chatMessage(Connection& c, const std::string& b)
{
    auto am = Wire::readMessage(b);
    auto chat = memberChat(c, b, am->chatID());
    if (!chat) return;
    const bool transaction = am->type() == 22;
    UCP::PKT::Ok ok(64);
    if (!transaction && am->hasFlag(kWipe)) {
        const uint64_t stamp = am->u64At(56);
        auto m = m_store.message(chat->index, stamp);
        if (!m) return replyError(c, b, NotFound, "Message not found");
        if (m->sender != c.userId) return replyError(c, b, Forbidden, "Not the sender of the message");
        m_store.removeMessage(chat->index, stamp);
        UCP::PKT::ChatMessage wipe(chat->id, chat->index, 0u);
        wipe.addFlags(kWipe);
        wipe.setU64At(48, c.userId);
        wipe.setTimestamp(stamp);
        toMembers(chat->index, wipe);
        ok.addU64(UCP::Key::TimeStamp, stamp);
        ok.addChatID(UCP::Key::ChatId, chat->id);
        return reply(c, b, ok, true);
    }
    m_messages->onPost(c, b, *chat);
}

void Module::keepReaction(const ChatRow& chat, uint64_t sender, const std::string& text)
{
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || j.value("type", std::string()) != "msg_emoji") return;
    const auto ts = j.find("msg_ts");
    const auto code = j.find("code");
    if (ts == j.end() || code == j.end() || !ts->is_number_unsigned() || !code->is_number_unsigned()) return;
    const uint64_t stamp = ts->get<uint64_t>();
    if (code->get<uint64_t>() > UINT32_MAX || !m_store.message(chat.index, stamp)) return;
    m_store.setReaction(chat.index, stamp, sender, static_cast<uint32_t>(code->get<uint64_t>()));
}

void Module::notify(Connection& c, const std::string& b)
{
    auto am = Wire::readMessage(b);
    auto chat = memberChat(c, b, am->chatID());
    if (!chat) return;
    UCP::ChatMessageInfo info;
    info.read(*am); // checks the entries
    keepReaction(*chat, c.userId, info.text);
    std::string ev = asEvent(b);
    put64(ev, 48, c.userId);
    toUsers(memberIds(chat->index), ev, &c);
    if (Wire::requestId(b)) replyOk(c, b);
}

namespace {

constexpr uint32_t kInviteCallId = 44;
constexpr size_t kInviteIdAt = 56;

// Writes the call id into an invitation's entry 44, appending the entry when it has none.
void setInviteCallId(std::string& raw, uint64_t callId)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(raw.data());
    const uint32_t fixed = UCP::PKT::CnfInvite::kMinLength;
    for (UCP::PKT::KVCursor cur(bytes + fixed, static_cast<uint32_t>(raw.size() - fixed)); cur.hasEntry();
         cur.nextSibling()) {
        if (cur.id() == kInviteCallId && cur.entryType() == UCP::PKT::KVPacket::U64) {
            std::memcpy(&raw[static_cast<size_t>(cur.position() - bytes) + 4], &callId, 8);
            return;
        }
    }
    const uint32_t key = UCP::PKT::KVPacket::makeKey(kInviteCallId, UCP::PKT::KVPacket::U64);
    raw.append(reinterpret_cast<const char*>(&key), 4);
    raw.append(reinterpret_cast<const char*>(&callId), 8);
    const auto length = static_cast<uint32_t>(raw.size());
    std::memcpy(&raw[0], &length, 4);
}

} // namespace

void Module::confInvite(Connection& c, const std::string& b)
{
    auto am = Wire::readMessage(b);
    auto chat = memberChat(c, b, am->chatID());
    if (!chat) return;
    uint64_t named = 0;
    for (UCP::PKT::KVCursor cur(*am); cur.hasEntry(); cur.next()) {
        (void)cur.entrySize(); // checks the entries
        if (cur.id() == kInviteCallId && cur.entryType() == UCP::PKT::KVPacket::U64) named = cur.getU64();
    }
    // The service names the call: an invitation naming none joins the chat's running call or starts
    // a new one, whose id is then both the invite id and the session number; a cancel ends it.
    // Members, the sender's own sessions included, tell a started call by the ids in the event.
    const bool cancel = (Wire::flagsWord(b) & UCP::PKT::CnfInvite::kStateMark) != 0;
    auto running = m_chatCalls.find(chat->index);
    uint64_t callId = named ? named : Wire::u64At(b, kInviteIdAt);
    if (!callId) callId = running != m_chatCalls.end() ? running->second : ++m_lastChatCall;
    if (cancel) {
        if (running != m_chatCalls.end() && running->second == callId) m_chatCalls.erase(running);
    } else {
        m_chatCalls[chat->index] = callId;
    }
    // The reply first: the sender's call holds its id before its own copy of the event arrives.
    if (Wire::requestId(b)) {
        UCP::PKT::Ok ok;
        ok.addU64(UCP::Key::ObjectId, callId);
        reply(c, b, ok, true);
    }
    std::string ev = asEvent(b);
    put64(ev, 48, c.userId);
    if (!Wire::u64At(b, kInviteIdAt)) put64(ev, kInviteIdAt, callId);
    setInviteCallId(ev, callId);
    toUsers(memberIds(chat->index), ev, nullptr);
}

void Module::readStatus(Connection& c, const std::string& b)
{
    UCP::ChatID id;
    std::memcpy(&id, b.data() + 16, 16);
    auto chat = memberChat(c, b, id);
    if (!chat) return;
    const uint64_t stamp = Wire::u64At(b, 56);
    m_store.setRead(chat->index, c.userId, stamp);
    UCP::PKT::MessageReadStatus ev(chat->id, chat->index, stamp);
    ev.setReaderId(c.userId);
    ev.setTimestamp2(Wire::u64At(b, 64));
    // The reader's own sessions too: a client's read mark ends with the server's echo.
    toMembers(chat->index, ev);
    if (Wire::requestId(b)) replyOk(c, b);
}

void Module::userData(Connection& c, const std::string& b)
{
    // Every UserData packet is a save: the record is read only at login.
    const uint32_t ref = Wire::u32At(b, 20);
    if (VersionedUserData::isVersioned(ref)) return m_versioned->onSave(c, b);
    const uint64_t value = Wire::u64At(b, 24);
    const std::string payload = b.substr(UCP::PKT::UserData::kPayloadOffset);
    m_store.putUserData(c.userId, ref, value, payload);
    UCP::PKT::UserData ev(ref, value, static_cast<uint32_t>(payload.size()), payload.data());
    toUsers({c.userId}, ev, &c);
    if (Wire::requestId(b)) replyOk(c, b);
}

void Module::messageUserData(Connection& c, const std::string& b)
{
    auto am = Wire::readMessage(b);
    auto chat = memberChat(c, b, am->chatID());
    if (!chat) return;
    const uint64_t stamp = am->u64At(56);
    std::string text;
    for (UCP::PKT::KVCursor cur(*am); cur.hasEntry(); cur.next())
        if (cur.id() == 17) cur.copyString(text);
    if (!m_store.message(chat->index, stamp)) return replyError(c, b, NotFound, "Message not found");
    m_store.putMessageUserData(chat->index, stamp, c.userId, text);
    // A message's user data is the setter's own: only the setter's other sessions learn it, and
    // the record names no sender.
    UCP::PKT::MessageUserData ev(chat->id, chat->index, text);
    ev.setTimestamp(stamp);
    toUsers({c.userId}, ev, &c);
    if (Wire::requestId(b)) replyOk(c, b);
}

} // namespace DevService::Chat
