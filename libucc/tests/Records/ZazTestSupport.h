#pragma once
// Test support for the chat session records, chats and processors: packets written by hand as
// bytes (hex or a small little-endian writer) and received the way the framing layer receives
// them, and a listener that records every event as one line of text.
#include "ASIO/EventLoop.h"
#include "TestSupport/Hex.h"
#include "TestSupport/LogCapture.h"
#include "UCP/BaseProtocol.h"
#include "UCP/GuestInfo.h"
#include "UCP/PKT/BasePacket.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "Utils/Format.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/ChatNotification.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/ContactStatus.h"
#include "ZAZ/Error.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/MessageUserData.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/RosterContactInfo.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ZazTest {

using TestSupport::LogCapture;

using TestSupport::Bytes;
using TestSupport::hex;
using TestSupport::toHex;

// Little-endian packet bytes: the header (length filled by bytes()), a fixed part, entries.
class Wire {
public:
    Wire(uint32_t type, uint32_t flagsWord, uint32_t fixedSize, uint32_t requestId = 0)
    {
        u32(0).u32(flagsWord).u32(type).u32(requestId);
        m_b.resize(16 + fixedSize, 0);
    }
    Wire& u8(uint8_t v) { return raw(&v, 1); }
    Wire& u16(uint16_t v) { return raw(&v, 2); }
    Wire& u32(uint32_t v) { return raw(&v, 4); }
    Wire& u64(uint64_t v) { return raw(&v, 8); }
    Wire& raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        m_b.insert(m_b.end(), b, b + n);
        return *this;
    }
    // Fixed-part fields by packet offset.
    template <class T>
    Wire& at(size_t off, T v)
    {
        std::memcpy(m_b.data() + off, &v, sizeof v);
        return *this;
    }
    Wire& chatAt(size_t off, uint64_t first, uint64_t second) { return at(off, first).at(off + 8, second); }
    // Entries.
    Wire& key(uint32_t id, uint32_t type) { return u32(id | type << 24); }
    Wire& eU32(uint32_t id, uint32_t v) { return key(id, 3).u32(v); }
    Wire& eS32(uint32_t id, int32_t v) { return key(id, 4).u32(static_cast<uint32_t>(v)); }
    Wire& eU64(uint32_t id, uint64_t v) { return key(id, 5).u64(v); }
    Wire& eChat(uint32_t id, uint64_t first, uint64_t second) { return key(id, 6).u64(first).u64(second); }
    Wire& eStr(uint32_t id, std::string_view s)
    {
        key(id, 1).u8(static_cast<uint8_t>(s.size()));
        return raw(s.data(), s.size());
    }
    Wire& eBytes(uint32_t id, const Bytes& b)
    {
        key(id, 1).u8(static_cast<uint8_t>(b.size()));
        return raw(b.data(), b.size());
    }
    Wire& end() { return u32(0); }
    Bytes bytes() const
    {
        Bytes b = m_b;
        const uint32_t n = static_cast<uint32_t>(b.size());
        std::memcpy(b.data(), &n, 4);
        return b;
    }

private:
    Bytes m_b;
};

// A received packet built by the factory of its type (null when there is none); throws what the
// factory throws.
inline UCP::PKT::Ptr<UCP::PKT::BasePacket> receive(const Bytes& wire)
{
    if (wire.size() < 16) throw std::invalid_argument("short wire bytes");
    uint32_t type;
    std::memcpy(&type, wire.data() + 8, 4);
    if (type >= UCP::BaseProtocol::kTypeCount || !UCP::BaseProtocol::factories[type]) return {};
    auto p = UCP::PKT::Ptr<UCP::PKT::BasePacket>::adopt(UCP::BaseProtocol::factories[type](wire.data()));
    std::memcpy(p->data() + 16, wire.data() + 16, wire.size() - 16);
    return p;
}

inline std::string str(uint64_t v)
{
    return std::to_string(v);
}
inline std::string key(const ZAZ::UserChatID& k)
{
    return Utils::format(ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(k));
}
inline std::string result(const ZAZ::ProgressStatus* r)
{
    return Utils::format("%u/%X/%u/%llX:%llX/%llu/%llu/%llu/%llX/%llX/%s", r->code, r->errorCode, r->kind,
                         static_cast<unsigned long long>(r->objectId.first),
                         static_cast<unsigned long long>(r->objectId.second),
                         static_cast<unsigned long long>(r->objectOwner), static_cast<unsigned long long>(r->timeStamp),
                         static_cast<unsigned long long>(r->value), static_cast<unsigned long long>(r->further[1]),
                         static_cast<unsigned long long>(r->further[2]), r->text.c_str());
}

// Records every event as "name channel ...". Messages and invitations are kept whole.
class EventListener : public ZAZ::Client::Listener {
public:
    explicit EventListener(std::vector<std::string>& events) : m_events(events) {}

    void zazStateChanged(ZAZ::ConnectionState s) override { add("state " + str(s)); }
    void zazError(RefObj::Ptr<ZAZ::Error>& e) override { add("error " + str(e->reason) + " " + e->text); }
    void zazServerTime(uint64_t t) override { add("time " + str(t)); }
    void zazFlushTime(const uint64_t* t, UCP::PKT::KVPacket*) override { add("flush " + str(*t)); }
    void zazUserData(uint32_t k, uint64_t stamp, const uint8_t* b, uint32_t n) override
    {
        add("userdata " + str(k) + " " + str(stamp) + " " + std::string(reinterpret_cast<const char*>(b), n));
    }
    void zazUserDataProgress(uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        add("userdataprogress " + str(cookie) + " " + result(r));
    }
    void zazOnPersonalInvite(const ZAZ::PersonalInviteInfo* i) override
    {
        add("invite " + str(i->valueOne) + " " + str(i->valueTwo) + " " + i->textOne + " " + i->textTwo + " " +
            str(i->numberOne) + " " + str(i->numberTwo));
    }
    void zazOnSelfInfo(uint64_t vip, bool ott) override { add("self " + str(vip) + " " + str(ott)); }
    void zazOnSubChannelReady(uint32_t ch, uint64_t user, const std::string& token) override
    {
        add("subchannel " + str(ch) + " " + str(user) + " " + token);
    }
    void zazOnSessionReady(uint32_t ch, uint64_t user) override { add("session " + str(ch) + " " + str(user)); }
    void zazOnCloseChat(uint32_t ch, uint64_t user, const ZAZ::ChatID& c) override
    {
        add("closechat " + str(ch) + " " + str(user) + " " + str(c.first) + ":" + str(c.second));
    }
    void zazRosterItem(uint32_t ch, RefObj::Ptr<ZAZ::RosterContactInfo>& c, bool sync) override
    {
        add("roster " + str(ch) + " " + str(c->userId) + " g" + str(c->groupId) + " " + c->text3 + " " + str(sync));
    }
    void zazRosterItemRemoved(uint32_t ch, RefObj::Ptr<ZAZ::RosterContactInfo>& c) override
    {
        add("rosterremoved " + str(ch) + " " + str(c->userId) + " g" + str(c->groupId));
    }
    void zazContactStatus(uint32_t ch, uint64_t user, uint32_t loc, RefObj::Ptr<ZAZ::ContactStatus>& s) override
    {
        add("status " + str(ch) + " " + str(user) + " " + str(loc) + " " + str(s->priority) + " " + str(s->type) + " " +
            str(s->extraValue) + " [" + s->typeName + "] [" + s->text + "]");
    }
    void zazContactOffline(uint32_t ch, uint64_t user, uint32_t loc) override
    {
        add("offline " + str(ch) + " " + str(user) + " " + str(loc));
    }
    bool zazRosterGroup(uint32_t ch, uint64_t group, UCP::PKT::KVCursor& c) override
    {
        add("group " + str(ch) + " " + str(group));
        if (!consumeGroups) return false;
        while (c.hasEntry() && c.entryType() != 0) c.next();
        if (c.hasEntry()) c.next();
        return true;
    }
    void zazUserInfo(uint32_t ch, uint64_t user, UCP::PKT::KVCursor&) override
    {
        add("userinfo " + str(ch) + " " + str(user));
    }
    void zazContactInfo(uint32_t ch, UCP::PKT::KVPacket*) override { add("contactinfo " + str(ch)); }
    void zazSuggestedList(uint32_t ch, UCP::PKT::KVPacket*) override { add("suggested " + str(ch)); }
    void zazSubscriptionUpdate(uint64_t id, uint64_t version, UCP::PKT::KVPacket*) override
    {
        add("subscription " + str(id) + " " + str(version));
    }
    void loadChatProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        progress("loadchat", ch, cookie, r);
    }
    void zazStartRoomProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        progress("startroom", ch, cookie, r);
    }
    void zazRoomJoinProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        progress("joinprogress", ch, cookie, r);
    }
    void zazRoomKickProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        progress("kickprogress", ch, cookie, r);
    }
    void zazRoomLeaveProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        progress("leaveprogress", ch, cookie, r);
    }
    void zazRoomSubjectProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        progress("subjectprogress", ch, cookie, r);
    }
    void zazShareHistoryProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        progress("shareprogress", ch, cookie, r);
    }
    void zazRoomUpdated(uint32_t ch, const ZAZ::RoomUpdateRecord* u) override
    {
        add("roomupdated " + str(ch) + " " + key(u->chat) + " [" + u->subject + "] [" + u->textTwo + "] " +
            str(u->value) + " " + str(u->timeStamp));
    }
    void zazRoomJoined(uint32_t ch, const ZAZ::MembershipRecord* m) override { membership("joined", ch, m); }
    void zazRoomKick(uint32_t ch, const ZAZ::MembershipRecord* m) override { membership("kick", ch, m); }
    void zazChatGuestJoined(uint32_t ch, const ZAZ::GuestRecord* g) override { guest("guestjoined", ch, g); }
    void zazChatGuestLeave(uint32_t ch, const ZAZ::GuestRecord* g) override { guest("guestleft", ch, g); }
    void zazChatMessageProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        progress("messageprogress", ch, cookie, r);
    }
    void zazConfInvProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        progress("confprogress", ch, cookie, r);
    }
    void zazMessageUserDataProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r) override
    {
        progress("mudprogress", ch, cookie, r);
    }
    void zazNotification(uint32_t ch, RefObj::Ptr<ZAZ::ChatNotification>& n) override
    {
        notifications.push_back(n);
        add("notification " + str(ch) + " " + key(n->key) + " [" + n->text + "]");
    }
    void zazChatMessage(uint32_t ch, RefObj::Ptr<ZAZ::ChatMessage>& m) override
    {
        messages.push_back(m);
        add("message " + str(ch) + " " + key(m->key) + " [" + m->text + "] cookie " + str(m->cookie) + " load " +
            str(m->historyLoad));
    }
    void zazMessageUserData(uint32_t ch, RefObj::Ptr<ZAZ::MessageUserData>& d) override
    {
        add("mud " + str(ch) + " " + key(d->key) + " " + str(d->timeStamp) + " [" + d->text + "]");
    }
    void zazMRS(uint32_t ch, const ZAZ::ReadStatusRecord* s) override
    {
        add("mrs " + str(ch) + " " + key(s->chat) + " " + str(s->reader) + " " + str(s->timeStampOne) + " " +
            str(s->timeStampTwo));
    }
    void zazMDS(uint32_t ch, const ZAZ::DeliveryStatusRecord* s) override
    {
        add("mds " + str(ch) + " " + key(s->chat) + " " + str(s->timeStampOne) + " " + str(s->timeStampTwo) + " [" +
            s->textFive + "] [" + s->textSix + "]");
    }
    void zazChatConfig(uint32_t ch, const ZAZ::UserChatID* c, uint32_t v) override
    {
        add("chatconfig " + str(ch) + " " + key(*c) + " " + str(v));
    }
    void zazChatInfo(uint32_t ch, const ZAZ::UserChatID* c, uint32_t v) override
    {
        add("chatinfo " + str(ch) + " " + key(*c) + " " + str(v));
    }
    void zazConfInvite(uint32_t ch, RefObj::Ptr<ZAZ::ConfInvite>& i) override
    {
        invites.push_back(i);
        add("confinvite " + str(ch) + " " + key(i->key));
    }
    void zazOnShareHisotry(uint32_t ch, UCP::PKT::BasePacket*, bool history, bool load) override
    {
        add("sharehistory " + str(ch) + " " + str(history) + " " + str(load));
    }
    void zazOnPhoneNumberLookupResponse(const ZAZ::PhoneNumberLookupResponse* l) override
    {
        add("lookup " + l->textOne + " " + l->textTwo + " " + l->textThree + " " + l->textFour + " " + str(l->userId));
    }
    void zazHistoryProgress(uint32_t ch, uint32_t cookie, uint32_t kind, ZAZ::ProgressStatus* r) override
    {
        add("history " + str(ch) + " " + str(cookie) + " k" + str(kind) + " " + result(r));
    }
    void zazRecentChatsProgress(uint32_t ch, uint32_t cookie, ZAZ::ProgressStatus* r, uint32_t v) override
    {
        add("recent " + str(ch) + " " + str(cookie) + " " + result(r) + " t" + str(v));
    }
    void zazCallMessage(uint32_t ch, UCP::PKT::KVPacket*) override { add("callmessage " + str(ch)); }
    void zazPhoneCall(uint32_t ch, UCP::PKT::KVPacket*) override { add("phonecall " + str(ch)); }
    void zazMeetingEvent(uint32_t ch, UCP::PKT::KVPacket*) override { add("meeting " + str(ch)); }
    void zazEvent(uint32_t ch, UCP::PKT::KVPacket*) override { add("event " + str(ch)); }

    bool consumeGroups = false;
    std::vector<RefObj::Ptr<ZAZ::ChatMessage>> messages;
    std::vector<RefObj::Ptr<ZAZ::ChatNotification>> notifications;
    std::vector<RefObj::Ptr<ZAZ::ConfInvite>> invites;

private:
    void add(std::string e) { m_events.push_back(std::move(e)); }
    void progress(const char* name, uint32_t ch, uint32_t cookie, const ZAZ::ProgressStatus* r)
    {
        add(std::string(name) + " " + str(ch) + " " + str(cookie) + " " + result(r));
    }
    void membership(const char* name, uint32_t ch, const ZAZ::MembershipRecord* m)
    {
        add(std::string(name) + " " + str(ch) + " " + key(m->chat) + " v" + str(m->timeStamp) + " h" + str(m->history) +
            " l" + str(m->historyLoad) + " m" + str(m->member) + " a" + str(m->actor) + " x" + str(m->extraValue) +
            " " + str(m->extraNumber));
    }
    void guest(const char* name, uint32_t ch, const ZAZ::GuestRecord* g)
    {
        add(std::string(name) + " " + str(ch) + " " + key(g->chat) + " " + str(g->guest) + " [" + g->info.textOne +
            "] [" + g->info.textTwo + "] " + str(g->value) + " h" + str(g->history));
    }

    std::vector<std::string>& m_events;
};

// A client core on a loop that is never run by itself, signed in as user 42 with sub-channel 1
// for user 77.
struct Core {
    explicit Core(std::vector<std::string>& events) : loop(false)
    {
        auto* l = new EventListener(events);
        listener = l;
        client = makeRef<ZAZ::ClientImpl>(loop, l, std::string("TEST"));
        auto me = makeRef<ZAZ::RosterContactInfo>();
        me->userId = 42;
        client->setMyContact(me.get());
        client->assignChannel(1, 77, "tok");
        events.clear();
    }
    ~Core()
    {
        client->chatManager().closeAll();
        client = nullptr;
        for (int i = 0; i < 100; ++i) {
            loop.ioContext().restart();
            if (loop.ioContext().poll() == 0) break;
        }
    }
    ASIO::EventLoop loop;
    EventListener* listener;
    RefObj::Ptr<ZAZ::ClientImpl> client;
};

} // namespace ZazTest
