// Every packet layout, built and received, against frames written out by hand from the layout
// tables (little-endian fields, offsets from the frame start).
#include "DP/Packets/BasePackets.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/Factory.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Packets/StaticPacket.h"
#include "Wire.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace DP::Packets;
using DPTest::Bytes;
using DPTest::hex;

namespace {

// Selects the factory that make() calls for a row, since each link family creates its own set of
// packet types.
enum Family { BaseF, ControlF, P2PF };

// One packet described twice, by the code that builds it and by its bytes on the wire, so that
// building and receiving are checked against the same frame. The flags never travel in the frame,
// so they are compared on the built packet alone.
struct Golden {
    const char* name;
    Family family;
    std::function<BasePacket*()> build;
    const char* wire;
    uint32_t flags;
};

// Adds entries to a new packet inside a single return expression and hands the same pointer back,
// so ownership stays with the caller. The BasePacket return type is what the build function in the
// table has to yield.
BasePacket* withEntries(KVPacket* p, const std::function<void(KVPacket*)>& add)
{
    add(p);
    return p;
}

// A frame starts with its total length and its type. For Ping, 0C000000 is 12 bytes (8 of header
// and 4 of value), 0B000000 is type 11, and 44332211 is 0x11223344. A key/value entry starts with
// a 4-byte key whose top byte is the kind and whose lower part is the name, so 0B000005 reads
// 0x0500000B, name 11 of kind 5. Values follow without padding. A row added here is covered by
// both table tests; spaces and bars merely group the fields.
const Golden kGolden[] = {
    {"KeepAlive", BaseF, [] { return StaticPacket::keepAlive(); }, "08000000 01000000", 0},
    {"Ready", BaseF, [] { return StaticPacket::ready(); }, "08000000 09000000", 0},
    {"Bye", BaseF, [] { return StaticPacket::bye(); }, "08000000 0A000000", Utils::IBuffer::BUF_CLOSE_AFTER_SEND},
    {"Ping", BaseF, [] { return new Ping(0x11223344); }, "0C000000 0B000000 44332211", Utils::IBuffer::BUF_NODELAY},
    {"Pong", BaseF, [] { return new Pong(0x55); }, "0C000000 0C000000 55000000", Utils::IBuffer::BUF_NODELAY},
    {"StartTLS", BaseF, [] { return new StartTLS(); }, "08000000 030A0000", 0},
    {"Hello", ControlF,
     [] {
         // The fixed part ends at 32 bytes, and each two-letter text adds a 4-byte key, two
         // characters and a zero. That gives 32 + 7 + 7 = 46, the 2E in the length field.
         auto* p = new Hello(0, 0x0A000005, 5040);
         p->addCStr(1, "n1");
         p->addCStr(8, "ab");
         return p;
     },
     "2E000000 02000000 02000100 00000000 0500000A B013 00000000 00000000 0000 | 01000001 6E3100 | 08000001 616200", 0},
    {"CnfJoin", ControlF, [] { return new CnfJoin("VOIP_7"); }, "0F000000 03000000 564F49505F3700", 0},
    {"NodeInfo", ControlF,
     [] {
         // Entries of different widths stand back to back: after the 16 fixed bytes come 8, 8, 8,
         // 6 and 10, which gives 56, or 0x38. The port entry is 6 bytes long, so the hardware
         // address after it starts off a 4-byte boundary.
         return withEntries(new NodeInfo(9, 3), [](KVPacket* p) {
             p->addCStr(1, "h:1");
             p->addUInt32(2, 2);
             p->addUInt32(3, 0xABCD);
             p->addUInt16(7, 5040);
             p->addHWAddr(11, HWAddr{{1, 2, 3, 4, 5, 6}});
         });
     },
     "38000000 04000000 09000000 03000000 | 01000001 683A3100 | 02000002 02000000 | 03000002 CDAB0000 |"
     " 07000003 B013 | 0B000005 010203040506",
     0},
    {"Welcome", ControlF, [] { return new Welcome(7, 0xA1B2C3D4, 0x0A000001); },
     "14000000 05000000 07000000 D4C3B2A1 0100000A", 0},
    {"CnfJoined", ControlF, [] { return new CnfJoined(3, 0x10, "c"); }, "12000000 06000000 03000000 10000000 6300", 0},
    {"CnfLeave", ControlF, [] { return new CnfLeave(3, 9); }, "10000000 07000000 03000000 09000000", 0},
    {"CnfKicked", ControlF, [] { return new CnfKicked(3); }, "0C000000 08000000 03000000", 0},
    {"HelloDeclined", ControlF, [] { return new HelloDeclined("no"); }, "0F000000 0D000000 0D000001 6E6F00",
     Utils::IBuffer::BUF_CLOSE_AFTER_SEND},
    {"CnfDeclined", ControlF, [] { return new CnfDeclined("c", "r"); }, "14000000 0E000000 01000001 6300 0D000001 7200",
     0},
    {"StrmStart", ControlF, [] { return new StrmStart(3, 2, "s"); }, "12000000 01010000 03000000 02000000 7300", 0},
    {"StrmStarted", ControlF, [] { return new StrmStarted(5, 3, 2, 9, "s"); },
     "1A000000 02010000 05000000 03000000 02000000 09000000 7300", 0},
    {"StrmJoined", ControlF, [] { return new StrmJoined(5, 3, 9, 0, -1, 40); },
     "20000000 03010000 05000000 03000000 09000000 00000000 FFFFFFFF 28000000", 0},
    {"StrmStoped", ControlF, [] { return new StrmStoped(3, 5); }, "10000000 04010000 03000000 05000000", 0},
    {"StrmInfo", ControlF,
     [] {
         // An SNM entry takes 16 bytes, four 32-bit fields in the order ln, sn, level, delay, so
         // the frame is 24 + 6 + 20 = 50 bytes (0x32).
         return withEntries(new StrmInfo(3, 5, 2, 9), [](KVPacket* p) {
             p->addCStr(1, "s");
             p->addSNMEntry(9, SNMEntry{11, 9, 1, 30});
         });
     },
     "32000000 05010000 03000000 05000000 02000000 09000000 | 01000001 7300 |"
     " 09000004 0B000000 09000000 01000000 1E000000",
     0},
    {"StrmDeclined", ControlF, [] { return new StrmDeclined(3, "s", "r"); },
     "1C000000 06010000 0E000002 03000000 01000001 7300 0D000001 7200", 0},
    {"N2NInfo", ControlF, [] { return new N2NInfo(9, 11, -2, true, 10, 20, 0xFFFFFFFF); },
     "22000000 01080000 09000000 0B000000 FEFFFFFF 0100 0A000000 14000000 FFFFFFFF", 0},
    {"ClientIP", ControlF, [] { return new ClientIP(0x7F000001); }, "0C000000 010A0000 0100007F", 0},
    {"P2PHello", P2PF, [] { return new P2PHello(7, 0xA1, 9, 0xB2); },
     "1C000000 01100000 02000100 07000000 A1000000 09000000 B2000000", 0},
    {"P2PWelcome", P2PF, [] { return new P2PWelcome(9, 0xB2, 7, 0xA1); },
     "1C000000 02100000 02000100 09000000 B2000000 07000000 A1000000", 0},
    {"P2PStrmData", P2PF, [] { return new P2PStrmData(3, 5, 4, 12, "AB", 2); },
     "1A000000 03100000 03000000 05000000 0400 0000 0C000000 4142", 0},
    {"P2PStrmSubscribe", P2PF, [] { return new P2PStrmSubscribe(3, 5, 7); },
     "14000000 04100000 03000000 05000000 07000000", Utils::IBuffer::BUF_NODELAY},
    {"P2PStrmUnSubscribe", P2PF, [] { return new P2PStrmUnSubscribe(3, 5); }, "10000000 05100000 03000000 05000000",
     Utils::IBuffer::BUF_NODELAY},
    {"P2PStrmSubscribed", P2PF, [] { return new P2PStrmSubscribed(3, 5, 0xFFFFFFFF, 2, 60); },
     "1C000000 06100000 03000000 05000000 FFFFFFFF 02000000 3C000000", Utils::IBuffer::BUF_NODELAY},
    {"P2PStrmDataAck", P2PF, [] { return new P2PStrmDataAck(3, 5, 12); },
     "14000000 07100000 03000000 05000000 0C000000", Utils::IBuffer::BUF_NODELAY},
    {"P2PStrmDecline", P2PF, [] { return new P2PStrmDecline(3, 5, 2); }, "14000000 08100000 03000000 05000000 02000000",
     0},
    {"P2PStrmPing", P2PF, [] { return new P2PStrmPing(3, 5, 1000); }, "14000000 09100000 03000000 05000000 E8030000",
     Utils::IBuffer::BUF_NODELAY},
    {"P2PStrmPong", P2PF, [] { return new P2PStrmPong(3, 5, 1000); }, "14000000 0A100000 03000000 05000000 E8030000",
     Utils::IBuffer::BUF_NODELAY},
    {"P2PStrmStat", P2PF,
     [] {
         // The key 01000102 reads 0x02010001, with kind 2 in the top byte and name 0x010001 below
         // it. Names can therefore need more than 16 bits.
         auto* p = new P2PStrmStat(3, 5, 25);
         p->addUInt32(P2PStrmStat::kSkippedFrames, 2);
         return p;
     },
     "1C000000 0B100000 03000000 05000000 19000000 01000102 02000000", Utils::IBuffer::BUF_NODELAY},
    {"P2PLimitsInfo", P2PF, [] { return new P2PLimitsInfo(4); }, "0C000000 0C100000 04000000", 0},
    {"P2PNodeData", P2PF, [] { return new P2PNodeData(3, 7, 9, "xy", 2); },
     "1A000000 0D100000 03000000 07000000 09000000 00000000 7879", Utils::IBuffer::BUF_NODELAY},
    {"P2PDCNodeData", P2PF, [] { return new P2PDCNodeData(3, "a", "b", "xyz", 3); },
     "23000000 0E100000 03000000 | 10000001 6100 | 11000001 6200 | 12000006 03000000 78797A", Utils::IBuffer::BUF_NODELAY},
    {"P2PStrmRData", P2PF,
     [] {
         // The sid shares its 32-bit field with the acknowledge flag. The given 0x1FFFFFFF is cut
         // to its low 28 bits, 0x0FFFFFFF, and the flag sets the top bit, so the field holds
         // 0x8FFFFFFF and goes out as FFFFFF8F. Route, sequence index and flag are not constructor
         // arguments and have to be set before the bytes are compared.
         auto* p = new P2PStrmRData(0x77, 0x1FFFFFFF, "p", 1);
         p->setRoute(3, 5, 7);
         p->setSeqIndex(1);
         p->setAckNow(true);
         return p;
     },
     "21000000 0F100000 03000000 05000000 07000000 77000000 FFFFFF8F 01000000 70", Utils::IBuffer::BUF_NODELAY},
    {"P2PStrmRDataAck", P2PF, [] { return new P2PStrmRDataAck(3, 5, 7, 4); },
     "1C000000 10100000 03000000 05000000 07000000 00000000 04000000", 0},
};

// The second number is the body length, without the 8 header bytes. The result is null for a type
// the chosen factory does not create.
BasePacket* make(Family f, uint32_t type, uint32_t body)
{
    switch (f) {
    case BaseF: return makeBasePacket(type, body);
    case ControlF: return makeControlPacket(type, body);
    default: return makeP2PPacket(type, body);
    }
}

// Packets are given back through release() and not through delete. This lets one holder type serve
// both new packets and the shared static ones, for which release() does nothing.
struct Releaser {
    void operator()(BasePacket* p) const
    {
        if (p) p->release();
    }
};
using Held = std::unique_ptr<BasePacket, Releaser>;

} // namespace

// Checks the sending side: constructors, setters and appended entries have to produce the exact
// bytes of the row.
TEST(GoldenBytes, BuiltPacketsMatchTheHandWrittenFrames)
{
    for (const Golden& g : kGolden) {
        SCOPED_TRACE(g.name);
        Held p(g.build());
        EXPECT_BYTES(hex(g.wire), DPTest::bytesOf(*p));
        // length() is the field in the header and size() the bytes the packet holds; appending
        // entries has to move both.
        EXPECT_EQ(p->length(), p->size());
        EXPECT_EQ(p->sendFlags, g.flags);
    }
}

// Checks the receiving side with the same rows: the factory picks the class from the type number,
// and the frame has to pass that class's own verification.
TEST(GoldenBytes, HandWrittenFramesAreReceivedAsTheirTypeAndVerify)
{
    for (const Golden& g : kGolden) {
        SCOPED_TRACE(g.name);
        const Bytes wire = hex(g.wire);
        Held p(DPTest::receive([&](uint32_t t, uint32_t b) { return make(g.family, t, b); }, wire));
        // Stops the whole test at the first row the factory does not know, because the lines below
        // dereference the packet.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->type(), BasePacket::headerType(wire.data()));
        // receive() copies the body and leaves the first 8 bytes alone, so equality here also
        // shows that the created packet wrote the right length and type into its own header.
        EXPECT_BYTES(wire, DPTest::bytesOf(*p));
    }
}

TEST(GoldenBytes, FamiliesDoNotCreateEachOthersPackets)
{
    // The peer links do not speak the control packets, and Connect is never created from a frame.
    EXPECT_EQ(makeP2PPacket(Type::Welcome, 12), nullptr);
    // The body lengths in these calls are the correct ones for their types, for example 28 - 8 =
    // 20 for P2PHello. The null therefore comes from the type and not from a wrong size.
    EXPECT_EQ(makeControlPacket(Type::P2PHello, 20), nullptr);
    EXPECT_EQ(makeControlPacket(Type::Connect, 6), nullptr);
    EXPECT_EQ(makeBasePacket(Type::Hello, 24), nullptr);
}

// The byte comparisons above would not notice a getter that reads the wrong offset, so distinct
// values are read back here through the accessors.
TEST(GoldenBytes, ReceivedFieldsReadFromTheirOffsets)
{
    auto ctl = [](uint32_t t, uint32_t b) { return makeControlPacket(t, b); };
    auto p2p = [](uint32_t t, uint32_t b) { return makeP2PPacket(t, b); };
    {
        Held p(DPTest::receive(ctl, hex("2E000000 02000000 02000100 00000000 0500000A B013 00000000 00000000 0000"
                                        " 01000001 6E3100 08000001 616200")));
        auto* h = static_cast<Hello*>(p.get());
        // The bytes 02 00 01 00 form one little-endian number, 0x00010002.
        EXPECT_EQ(h->version(), 0x00010002u);
        EXPECT_EQ(h->localIPv4(), 0x0A000005u);
        EXPECT_EQ(h->p2pPort(), 5040);
        EXPECT_STREQ(h->nodeName(), "n1");
        EXPECT_STREQ(h->attribute(), "ab");
    }
    {
        Held p(DPTest::receive(ctl,
                               hex("22000000 01080000 09000000 0B000000 FEFFFFFF 0100 0A000000 14000000 FFFFFFFF")));
        auto* n = static_cast<N2NInfo*>(p.get());
        EXPECT_EQ(n->reporter(), 9u);
        EXPECT_EQ(n->peer(), 11u);
        // FEFFFFFF has to be read as a signed number; unsigned it would be 4294967294.
        EXPECT_EQ(n->balance(), -2);
        // The flag takes two bytes at offset 20, so the round-trip fields after it start at 22, 26
        // and 30, off their natural alignment.
        EXPECT_TRUE(n->connected());
        EXPECT_EQ(n->minRtt(), 10u);
        EXPECT_EQ(n->avgRtt(), 20u);
        EXPECT_EQ(n->maxRtt(), 0xFFFFFFFFu);
    }
    {
        Held p(DPTest::receive(p2p, hex("21000000 0F100000 03000000 05000000 07000000 77000000 FFFFFF8F 01000000 70")));
        auto* r = static_cast<P2PStrmRData*>(p.get());
        EXPECT_EQ(r->sender(), 7u);
        EXPECT_EQ(r->value(), 0x77u);
        // The field holds 0x8FFFFFFF; the getter masks off the upper bits and leaves the flag to
        // ackNow().
        EXPECT_EQ(r->sid(), 0x0FFFFFFFu);
        EXPECT_TRUE(r->ackNow());
        EXPECT_EQ(r->seqIndex(), 1u);
        // The frame has no payload length field. The size is what remains after the fixed part, 33
        // - 32 = 1.
        EXPECT_EQ(r->payloadSize(), 1u);
    }
    {
        Held p(DPTest::receive(ctl, hex("1A000000 02010000 05000000 03000000 02000000 09000000 7300")));
        auto* s = static_cast<StrmStarted*>(p.get());
        EXPECT_EQ(s->streamId(), 5u);
        EXPECT_EQ(s->conferenceId(), 3u);
        EXPECT_EQ(s->streamType(), 2u);
        EXPECT_EQ(s->n0(), 9u);
        // The name has no key in front of it; it fills the rest of the frame up to its closing
        // zero.
        EXPECT_STREQ(s->name(), "s");
    }
}

// Walks three frames because no single one holds all six kinds. The getters read the current entry
// without moving, and next() is what advances.
TEST(GoldenBytes, TheSixValueKindsWalkInOrder)
{
    // NodeInfo with CString, UINT32, UINT16, HWADDR; StrmInfo with SNM_ENTRY; DC node data with BIN.
    auto ctl = [](uint32_t t, uint32_t b) { return makeControlPacket(t, b); };
    Held p(DPTest::receive(ctl, hex("38000000 04000000 09000000 03000000 01000001 683A3100 02000002 02000000"
                                    " 03000002 CDAB0000 07000003 B013 0B000005 010203040506")));
    // A new iterator stands before the first entry, so next() has to succeed before anything is
    // read.
    KVPacket::Iterator it(*static_cast<KVPacket*>(p.get()));
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.name(), 1u);
    EXPECT_STREQ(it.getCStr(), "h:1");
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.getUInt32(), 2u);
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.name(), 3u);
    EXPECT_EQ(it.getUInt32(), 0xABCDu);
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.type(), uint32_t(KVPacket::KVT_UINT16));
    EXPECT_EQ(it.getUInt16(), 5040);
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.getHWAddr().bytes[5], 6);
    // The last entry ends exactly at the end of the frame, and the walk reports this with false
    // and no exception.
    EXPECT_FALSE(it.next());

    Held s(DPTest::receive(ctl, hex("32000000 05010000 03000000 05000000 02000000 09000000 01000001 7300"
                                    " 09000004 0B000000 09000000 01000000 1E000000")));
    KVPacket::Iterator si(*static_cast<KVPacket*>(s.get()));
    // The first step lands on the name text and the second on the SNM entry, which is the one to
    // read.
    ASSERT_TRUE(si.next());
    ASSERT_TRUE(si.next());
    SNMEntry e = si.getSNMEntry();
    EXPECT_EQ(e.ln, 11u);
    EXPECT_EQ(e.sn, 9u);
    EXPECT_EQ(e.level, 1u);
    EXPECT_EQ(e.delay, 30u);

    auto p2p = [](uint32_t t, uint32_t b) { return makeP2PPacket(t, b); };
    Held d(DPTest::receive(p2p,
                           hex("23000000 0E100000 03000000 10000001 6100 11000001 6200 12000006 03000000 78797A")));
    KVPacket::Iterator di(*static_cast<KVPacket*>(d.get()));
    // Three steps lead to the third entry, the binary one. The && stops at the first failure, so
    // nothing is read from an iterator that ran out.
    ASSERT_TRUE(di.next() && di.next() && di.next());
    uint32_t n = 0;
    const uint8_t* bytes = nullptr;
    // A binary value carries its own 4-byte size ahead of the data, here 03000000. It has no
    // closing zero, so the text below is built from the pointer and the count.
    di.getBinary(n, bytes);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), n), "xyz");
}
