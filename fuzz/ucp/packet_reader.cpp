// Arbitrary bytes through the UCP packet reader: the factory of the header's type (the length
// field is forced to the input size so the body fits, as the framing layer guarantees), then every
// reader of the key/value body. Exceptions are the expected refusals; anything else is a fault.
#include "FuzzLog.h"
#include "Exception.h"
#include "UCP/BaseProtocol.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/ConfInviteInfo.h"
#include "UCP/GuestInfo.h"
#include "UCP/MeetingInfo.h"
#include "UCP/MemberRecord.h"
#include "UCP/PKT/AMessage.h"
#include "UCP/PKT/ClientStatus.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/GuestJoined.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/MessageDeliveryStatus.h"
#include "UCP/PKT/MessageUserData.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomUpdate.h"
#include "UCP/PKT/UserData.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace UCP;
using namespace UCP::PKT;

// Each value the readers return is added here; volatile keeps the compiler from dropping the sums
// and the reads behind them.
volatile uint64_t g_sink;

// Visits the entries from the cursor on and calls the getter that fits each entry's type. The
// cursor is taken by value, so the caller's stays where it was. An Exception not caught inside
// ends the walk and goes to the caller, and both callers catch it.
void walk(KVCursor c, int depth)
{
    for (; c.hasEntry(); c.next()) {
        switch (c.entryType()) {
        case KVPacket::ShortString:
        case KVPacket::LongString: {
            const auto s = c.getString();
            // Reading the last byte makes a length that runs past the buffer a read out of bounds:
            // a length of 5 reads ptr[4]. An empty string has no last byte, so its pointer is not
            // touched.
            g_sink = g_sink + static_cast<uint32_t>(s.len) + (s.len ? static_cast<uint8_t>(s.ptr[s.len - 1]) : 0);
            // The same bytes are tried as a member list in both record sizes, whatever the entry's
            // id.
            g_sink = g_sink + MemberRecord::readList(s, MemberRecord::kShortSize).size();
            g_sink = g_sink + MemberRecord::readList(s, MemberRecord::kLongSize).size();
            break;
        }
        case KVPacket::U32:
            g_sink = g_sink + c.getU32();
            if (c.id() == 30 && depth < 2) {
                // The list reader works on a copy and its refusal is caught here, so the walk goes
                // on from this entry however far the reader got.
                KVCursor g = c;
                try {
                    g_sink = g_sink + GuestInfo::readList(g, 2).size();
                } catch (const Exception&) {}
            }
            break;
        case KVPacket::S32: g_sink = g_sink + static_cast<uint32_t>(c.getS32()); break;
        case KVPacket::U64: g_sink = g_sink + c.getU64(); break;
        case KVPacket::S64: g_sink = g_sink + static_cast<uint64_t>(c.getS64()); break;
        case KVPacket::ChatId: g_sink = g_sink + c.getChatID().second; break;
        case KVPacket::Group:
            if (c.isGroupOpen() && depth < 2) {
                // Two copies leave the group in different ways, s past it as a whole and m by one
                // entry for MeetingInfo, while c stays on the group for the loop's own next().
                KVCursor s = c;
                s.nextSibling();
                g_sink = g_sink + s.bytesLeft();
                KVCursor m = c;
                m.next();
                MeetingInfo info;
                try {
                    info.read(m, true);
                } catch (const Exception&) {}
            }
            break;
        default: break;
        }
    }
}

// Picks the readers by the packet's dynamic type. A packet that is not a KVPacket has only a few
// fixed fields read; a KVPacket goes through the general readers and then those of its own class.
void readAll(BasePacket* p)
{
    auto* kv = dynamic_cast<KVPacket*>(p);
    if (!kv) {
        if (auto* j = dynamic_cast<RoomJoin*>(p)) g_sink = g_sink + j->phoneFlag() + j->replacedId() + j->roomVersion();
        if (auto* u = dynamic_cast<UserData*>(p)) g_sink = g_sink + u->payloadLength() + u->value();
        return;
    }
    // Gives each reader a try of its own, so one that refuses the body does not keep the later
    // ones from running. Only Exception is caught; another type leaves the target and counts as a
    // crash.
    auto guarded = [](auto&& f) {
        try {
            f();
        } catch (const Exception&) {}
    };
    guarded([&] { walk(KVCursor(*kv), 0); });
    guarded([&] { g_sink = g_sink + kv->getString(15).len + kv->getU64(11, 0); });
    if (auto* m = dynamic_cast<AMessage*>(kv)) {
        guarded([&] {
            ChatMessageInfo info;
            info.read(*m);
            g_sink = g_sink + info.textLength();
        });
        guarded([&] {
            ChatMessageInfo a, b;
            ChatMessageInfo::readTransaction(*m, a, b);
        });
        guarded([&] {
            ConfInviteInfo i;
            i.read(*m);
        });
    }
    if (auto* e = dynamic_cast<PKT::Error*>(kv)) guarded([&] { g_sink = g_sink + e->read().code; });
    if (auto* s = dynamic_cast<ClientStatus*>(kv)) guarded([&] { g_sink = g_sink + s->read().text.size(); });
    if (auto* r = dynamic_cast<RoomUpdate*>(kv)) guarded([&] { g_sink = g_sink + r->read().subject.size(); });
    if (auto* d = dynamic_cast<MessageDeliveryStatus*>(kv)) guarded([&] { g_sink = g_sink + d->read().five.size(); });
    if (auto* u = dynamic_cast<MessageUserData*>(kv)) guarded([&] { g_sink = g_sink + u->read().size(); });
    // GuestInfo and MeetingInfo are read from every key/value packet, whatever its class.
    guarded([&] {
        GuestInfo g;
        g.read(*kv);
    });
    guarded([&] {
        MeetingInfo mi;
        mi.readPacket(*kv);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    // Raw entry bytes, no packet around them.
    try {
        // Comes before the size check, so inputs shorter than a packet header are walked too.
        walk(KVCursor(data, static_cast<uint32_t>(size)), 0);
    } catch (const Exception&) {}

    if (size < 16 || size > 0x800000) return 0;
    registerPacketFactories();
    uint8_t header[16];
    std::memcpy(header, data, 16);
    const uint32_t n = static_cast<uint32_t>(size);
    // Only the copy of the header is changed. An input of 40 bytes gets the length 40, of which 16
    // are header and 24 body.
    std::memcpy(header, &n, 4);
    // The type comes from the input, so it is compared with kTypeCount before it indexes the
    // factory table.
    const uint32_t type = BasePacket::headerType(header);
    // The session registers these itself; feed them through their classes' factories too.
    BaseProtocol::Factory f = type < BaseProtocol::kTypeCount ? BaseProtocol::factories[type] : nullptr;
    if (!f && type == GuestJoined::kType) f = &GuestJoined::create;
    if (!f) return 0;
    BasePacket* p = nullptr;
    try {
        p = f(header);
    } catch (const Exception&) {
        return 0;
    }
    if (p->size() < size) __builtin_trap(); // the framing layer would refuse it; the factory must not
    // The check above makes room for this copy; an input of exactly 16 bytes copies nothing.
    std::memcpy(p->data() + 16, data + 16, size - 16);
    readAll(p);
    p->release();
    return 0;
}
