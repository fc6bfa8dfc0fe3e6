// Arbitrary packet bodies through every session packet processor, and through the answer
// readers of the history requests, into a session that already has chats: a private chat and
// three rooms with members and guests under the own user, a private chat and a group under a
// second channel's user.
// An input is one or more packets separated by "#PK#". Of each packet the first byte picks the
// packet type, the next four are the header's flags word; the rest is the body (fixed part and
// entries). The flags' top bit puts one of the session's chat ids (bits 29-30 pick it) over the
// body's first 16 bytes, so that the packet reaches that chat. The packet is built by its type's
// factory as the framing layer builds it. Exceptions are the expected refusals.
#include "FuzzLog.h"
#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "TestSupport/NullClientListener.h"
#include "UCP/BaseProtocol.h"
#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/HistoryRequest.h"
#include "ZAZ/PacketProcessors.h"
#include "ZAZ/PrivateChatImpl.h"
#include "ZAZ/RosterContactInfo.h"

#include <cstdint>
#include <cstring>

namespace {

volatile uint64_t g_sink;

// Feeds what it is handed into the sink so the reads are not optimised away.
class SinkListener : public TestSupport::NullClientListener {
public:
    void zazUserData(uint32_t, uint64_t, const uint8_t* b, uint32_t n) override { g_sink = g_sink + (n ? b[n - 1] : 0); }
    bool zazRosterGroup(uint32_t, uint64_t group, UCP::PKT::KVCursor& c) override
    {
        if (group & 1) return false;
        while (c.hasEntry() && c.entryType() != 0) c.next();
        return true;
    }
    void zazUserInfo(uint32_t, uint64_t, UCP::PKT::KVCursor& c) override
    {
        for (; c.hasEntry(); c.next()) g_sink = g_sink + c.key();
    }
    void zazRecentChatsProgress(uint32_t, uint32_t, ZAZ::ProgressStatus* r, uint32_t) override
    {
        g_sink = g_sink + r->objectId.first;
    }
};

constexpr uint64_t kMe = 42;
constexpr uint64_t kPeer = 77;

// The chats every session starts with: the private chat of the two users, a group, a channel and
// a conference room.
const ZAZ::ChatID kChats[4] = {ZAZ::ChatID::privateChat(kMe, kPeer), ZAZ::ChatID(0x1000000000000501ull, 0x11),
                               ZAZ::ChatID(0x2000000000000502ull, 0x22), ZAZ::ChatID(0x3000000000000503ull, 0x33)};

// A fresh session per input, so that a finding reproduces from its file alone.
struct Session {
    Session() : loop(false)
    {
        client = makeRef<ZAZ::ClientImpl>(loop, new SinkListener(), std::string("FUZZ"));
        auto me = makeRef<ZAZ::RosterContactInfo>();
        me->userId = kMe;
        client->setMyContact(me.get());
        client->assignChannel(1, kPeer, "t");
        client->assignChannel(3, kMe, "t");
        // Channel 0 and 3 belong to the own user (every chat), channel 1 to the peer (the
        // private chat and the group).
        for (uint32_t channel : {0u, 1u}) {
            const uint64_t owner = channel ? kPeer : kMe;
            ZAZ::ChatManagerImpl& chats = client->chatManager();
            auto priv = chats.needPrivateChat(ZAZ::UserChatID(kChats[0], owner), channel, 1);
            addGuest(*priv, 900);
            for (uint32_t i = 1; i < (channel ? 2u : 4u); ++i) {
                const ZAZ::UserChatID key(kChats[i], owner);
                auto room = chats.needGroupChat(key, channel, 1 + i);
                // Version 100: later packets need a higher version to change the room.
                room->applyJoin(98, kMe, 0);
                room->applyJoin(99, kPeer, 0);
                room->applyJoin(100, 1000 + i, 0);
                addGuest(*room, 900 + i);
            }
        }
    }
    static void addGuest(ZAZ::BaseChatImpl& chat, uint64_t id)
    {
        ZAZ::GuestRecord guest;
        guest.chat = chat.key();
        guest.guest = id;
        guest.info.textOne = "guest";
        chat.applyGuestJoined(guest);
    }
    ~Session()
    {
        // What the input left posted runs before the client core goes, and what its end posts
        // before the loop goes. The chats hold the core: closed as at the end of a session.
        loop.poll(true);
        client->chatManager().closeAll();
        client = nullptr;
        loop.poll(true);
    }
    ASIO::EventLoop loop;
    RefObj::Ptr<ZAZ::ClientImpl> client;
};

// A history request of the given kind answering with the packet (Ok or a stream packet).
void answerHistory(ZAZ::ClientImpl& client, uint8_t kind, UCP::PKT::BasePacket* answer)
{
    auto* request = new ZAZ::HistoryRequest(&client, new UCP::PKT::HistoryRequest(kind, 0), 1, 2);
    try {
        if (answer->type() == 1)
            request->onOkPacket(static_cast<UCP::PKT::KVPacket*>(answer));
        else
            request->onStreamPacket(answer);
    } catch (const Exception&) {
    }
    request->release();
}

// One packet of the input into the session.
void feed(Session& s, const uint8_t* data, size_t size)
{
    if (size < 5 || size > 0x10000) return;
    const uint8_t pick = data[0];
    uint32_t flags;
    std::memcpy(&flags, data + 1, 4);
    const bool toChat = (flags & 0x80000000u) != 0;
    const uint32_t chat = (flags >> 29) & 3;
    flags &= 0x03FFFFFE; // channels 0 to 3; never a response
    const bool history = pick >= 0x80;
    uint32_t type = pick & 0x3F;
    if (history) type = (pick & 1) ? 1 : type;
    if (type >= UCP::BaseProtocol::kTypeCount) return;
    UCP::BaseProtocol::Factory factory = UCP::BaseProtocol::factories[type];
    if (!factory || (!history && !UCP::BaseProtocol::processors[type])) return;

    const uint32_t length = static_cast<uint32_t>(size - 5 + 16);
    uint8_t header[16] = {};
    std::memcpy(header, &length, 4);
    std::memcpy(header + 4, &flags, 4);
    std::memcpy(header + 8, &type, 4);
    UCP::PKT::BasePacket* packet = nullptr;
    try {
        packet = factory(header);
    } catch (const Exception&) {
        return;
    }
    std::memcpy(packet->data() + 16, data + 5, size - 5);
    if (toChat && size - 5 >= 16) std::memcpy(packet->data() + 16, &kChats[chat], 16);
    if (history) {
        answerHistory(*s.client, static_cast<uint8_t>(1 + (pick >> 1) % 6), packet);
    } else {
        try {
            ZAZ::processPacket(nullptr, *s.client, packet);
        } catch (const Exception&) {
        }
    }
    packet->release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 5 || size > 0x20000) return 0;
    static const bool registered = [] {
        UCP::registerPacketFactories();
        ZAZ::registerPacketProcessors();
        return true;
    }();
    (void)registered;
    static const uint8_t kSeparator[4] = {'#', 'P', 'K', '#'};
    Session s;
    const uint8_t* end = data + size;
    for (const uint8_t* p = data; p < end;) {
        const uint8_t* next = p;
        while (next + 4 <= end && std::memcmp(next, kSeparator, 4) != 0) ++next;
        if (next + 4 > end) next = end;
        feed(s, p, static_cast<size_t>(next - p));
        s.loop.poll(true);
        p = next == end ? end : next + 4;
    }
    return 0;
}
