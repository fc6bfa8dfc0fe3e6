#pragma once
// The chat session of the UCC packet targets: a fresh client core per input that already has a
// private chat and three rooms with members and guests under the own user, and a private chat and a
// group under a second channel's user; the packets of an input, separated by "#PK#"; and the
// received packet of a type made from a flags word and a body. Header-only, for the targets of
// fuzz/ucc.
#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "TestSupport/NullClientListener.h"
#include "UCP/BaseProtocol.h"
#include "UCP/PKT/BasePacket.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/PacketProcessors.h"
#include "ZAZ/PrivateChatImpl.h"
#include "ZAZ/RosterContactInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace FuzzSupport {

// The packet factories and processors, registered once per process.
inline void registerChatPackets()
{
    static const bool registered = [] {
        UCP::registerPacketFactories();
        ZAZ::registerPacketProcessors();
        return true;
    }();
    (void)registered;
}

inline volatile uint64_t g_sink;

// Feeds what it is handed into the sink so the reads are not optimised away.
class SinkListener : public TestSupport::NullClientListener {
public:
    void zazUserData(uint32_t, uint64_t, const uint8_t* b, uint32_t n) override
    {
        g_sink = g_sink + (n ? b[n - 1] : 0);
    }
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

inline constexpr uint64_t kMe = 42;
inline constexpr uint64_t kPeer = 77;

// The chats every session starts with: the private chat of the two users, a group, a channel and
// a conference room.
inline const ZAZ::ChatID kChats[4] = {ZAZ::ChatID::privateChat(kMe, kPeer), ZAZ::ChatID(0x1000000000000501ull, 0x11),
                                      ZAZ::ChatID(0x2000000000000502ull, 0x22),
                                      ZAZ::ChatID(0x3000000000000503ull, 0x33)};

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

// Calls fn(data, size) for each packet of the input, the separators left out.
template <class Fn>
void forEachPacket(const uint8_t* data, size_t size, Fn fn)
{
    static const uint8_t kSeparator[4] = {'#', 'P', 'K', '#'};
    const uint8_t* end = data + size;
    for (const uint8_t* p = data; p < end;) {
        const uint8_t* next = p;
        while (next + 4 <= end && std::memcmp(next, kSeparator, 4) != 0) ++next;
        if (next + 4 > end) next = end;
        fn(p, static_cast<size_t>(next - p));
        p = next == end ? end : next + 4;
    }
}

// A received packet of the type over the body, its header's flags word as given (the chat id of
// the flags' top bit put over the body's first 16 bytes, bits 29-30 picking it; channels 0 to 3;
// never a response); null when the type has no factory or refuses the length.
inline UCP::PKT::BasePacket* packetOf(uint32_t type, uint32_t flags, const uint8_t* body, size_t size)
{
    if (type >= UCP::BaseProtocol::kTypeCount || size > 0x10000) return nullptr;
    UCP::BaseProtocol::Factory factory = UCP::BaseProtocol::factories[type];
    if (!factory) return nullptr;
    const bool toChat = (flags & 0x80000000u) != 0;
    const uint32_t chat = (flags >> 29) & 3;
    flags &= 0x03FFFFFE;
    const uint32_t length = static_cast<uint32_t>(size + 16);
    uint8_t header[16] = {};
    std::memcpy(header, &length, 4);
    std::memcpy(header + 4, &flags, 4);
    std::memcpy(header + 8, &type, 4);
    UCP::PKT::BasePacket* packet = nullptr;
    try {
        packet = factory(header);
    } catch (const Exception&) {
        return nullptr;
    }
    std::memcpy(packet->data() + 16, body, size);
    if (toChat && size >= 16) std::memcpy(packet->data() + 16, &kChats[chat], 16);
    return packet;
}

} // namespace FuzzSupport
