// Verification of received frames: minimum sizes, the key/value walk and the closing text.
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/Factory.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Packets/StaticPacket.h"
#include "Wire.h"

#include <gtest/gtest.h>

using namespace DP::Packets;
using DPTest::hex;
using DPTest::thrown;

namespace {

// The text with which a control-link frame is refused ("(no exception)" when it is accepted).
std::string controlRefusal(const char* wire)
{
    return thrown([&] {
        BasePacket* p = DPTest::receive([](uint32_t t, uint32_t b) { return makeControlPacket(t, b); }, hex(wire));
        // receive() releases the packet itself when verification throws and gives null for a type
        // the factory does not create, so an accepted packet is what remains to be released here.
        if (p) p->release();
    });
}

// Does the same through the peer-link factory. Some of its types check the frame size while being
// created, so the text can come from the factory before any body is copied.
std::string p2pRefusal(const char* wire)
{
    return thrown([&] {
        BasePacket* p = DPTest::receive([](uint32_t t, uint32_t b) { return makeP2PPacket(t, b); }, hex(wire));
        if (p) p->release();
    });
}

// A frame and the exact text expected for it. The numbers in the text are part of the check.
struct Case {
    const char* wire;
    const char* text;
};

} // namespace

TEST(Verify, MalformedBodiesAreRefusedWithTheirText)
{
    // The first frame has 15 bytes; without the 8-byte header and the 4-byte key, 3 remain for a
    // value that needs 4, hence the 3 closing its text. Keys are printed as whole numbers, so the
    // bytes 07000003 show up as 0x03000007.
    const Case cases[] = {
        // Key/value area ending inside a UINT32 value (CnfDeclined has no fixed part).
        {"0F000000 0E000000 02000002 010000",
         "KVPacket::Iterator::nextPair() data for 0x02000002 (UINT32) less then 4 bytes 3"},
        // CString without its 0.
        {"0E000000 0E000000 01000001 6162",
         "KVPacket::Iterator::testCString() can't found end of CString for 0x01000001"},
        // CString key with nothing after it.
        {"0C000000 0E000000 01000001", "KVPacket::Iterator::testCString() can't found end of CString for 0x01000001"},
        {"0D000000 0E000000 07000003 01",
         "KVPacket::Iterator::nextPair() data for 0x03000007 (UINT16) less then 2 bytes 1"},
        {"14000000 0E000000 09000004 00000000 00000000",
         "KVPacket::Iterator::nextPair() data for 0x04000009 (SNM_ENTRY) less then 16 bytes 8"},
        {"11000000 0E000000 0B000005 0102030405",
         "KVPacket::Iterator::nextPair() data for 0x0500000B (HWADDR) less then 6 bytes 5"},
        {"0E000000 0E000000 12000006 0300",
         "KVPacket::Iterator::nextPair() data for 0x06000012 (BIN) less then size prefix length (4 bytes) - 2"},
        {"12000000 0E000000 12000006 03000000 7879",
         "KVPacket::Iterator::nextPair() data for 0x06000012 (BIN) less then 3 bytes - 2"},
        {"10000000 0E000000 01000007 00000000", "KVPacket::Iterator::nextPair() unknown KV Type 0x07000001"},
        {"0A000000 0E000000 0100", "KVPacket::Iterator::nextPair() remain size is 2 (less then 4 bytes)"},
        // Closing texts.
        {"0F000000 03000000 564F49505F3741", "CnfJoin::verifyPacket() - last byte must be 0x00"},
        {"12000000 06000000 03000000 10000000 6341", "CnfJoined::verifyPacket() - last byte must be 0x00"},
        {"12000000 01010000 03000000 02000000 7341", "StrmStart::verifyPacket() - last byte must be 0x00"},
        {"1A000000 02010000 05000000 03000000 02000000 09000000 7341",
         "StrmStarted::verifyPacket() - last byte must be 0x00"},
        // Below the minimum body.
        {"08000000 03000000",
         "BasePacket verification failed for packet 3. Packet body size is 0, but must be 1 or more."},
        {"10000000 06000000 03000000 10000000",
         "BasePacket verification failed for packet 6. Packet body size is 8, but must be 9 or more."},
        {"14000000 02000000 02000100 00000000 00000000",
         "BasePacket verification failed for packet 2. Packet body size is 12, but must be 24 or more."},
    };
    // A failed row does not stop the loop, and the wire text added to the message tells which row
    // it was.
    for (const Case& c : cases) EXPECT_EQ(controlRefusal(c.wire), c.text) << c.wire;
}

TEST(Verify, ShortPeerFramesAreRefusedAtCreation)
{
    // The factory's texts give the size of the whole frame, such as 23, while the base
    // verification gives the body size without the header. The last row is of that second sort: 16
    // - 8 = 8 bytes of body where 12 are needed, and its type 4107 is 0x100B.
    const Case cases[] = {
        {"17000000 03100000 03000000 05000000 0400 0000 000000", "Incorrect size (23) for P2PStrmData packet"},
        {"14000000 0D100000 03000000 07000000 09000000", "Incorrect size (20) for P2PNodeData packet"},
        {"1F000000 0F100000 03000000 05000000 07000000 77000000 00000000 010000",
         "Incorrect size (31) for P2PStrmRData packet"},
        {"0B000000 0E100000 030000", "Incorrect size (11) for P2PDCNodeData packet"},
        {"10000000 0B100000 03000000 05000000",
         "BasePacket verification failed for packet 4107. Packet body size is 8, but must be 12 or more."},
    };
    for (const Case& c : cases) EXPECT_EQ(p2pRefusal(c.wire), c.text) << c.wire;
    // The smallest frames are accepted.
    EXPECT_EQ(p2pRefusal("18000000 03100000 03000000 05000000 0400 0000 01000000"), "(no exception)");
    // The fixed part ends at 12 bytes and the entries may be missing altogether; the 11-byte row
    // above is one byte short of this.
    EXPECT_EQ(p2pRefusal("0C000000 0E100000 03000000"), "(no exception)");
}

TEST(Verify, AnEmptyKeyValueAreaIsValid)
{
    // The first frame is a bare 8-byte header, the second a NodeInfo that stops after its fixed 16
    // bytes. The walk finds nothing left in either and must not take that for a cut-off key.
    EXPECT_EQ(controlRefusal("08000000 0E000000"), "(no exception)");
    EXPECT_EQ(controlRefusal("10000000 04000000 09000000 03000000"), "(no exception)");
}

TEST(Verify, LookupsSkipEntriesOfOtherKinds)
{
    // Three entries fill the 21 body bytes: a 7-byte text, an 8-byte number and a 6-byte text. The
    // first two share the name 14 and differ in kind, so a lookup has to match both parts of the
    // key.
    BasePacket* p = DPTest::receive([](uint32_t t, uint32_t b) { return makeControlPacket(t, b); },
                                    hex("1D000000 06010000 0E000001 333300 0E000002 09000000 0D000001 7200"));
    auto* d = static_cast<StrmDeclined*>(p);
    // Name 14 first as a CString, then as a UINT32: getUInt32 finds the second one.
    EXPECT_EQ(d->conferenceId(), 9u);
    EXPECT_STREQ(d->getCStr(14, "x"), "33");
    // The frame has no entry for the name, so the getter falls back to its placeholder text.
    EXPECT_STREQ(d->name(), "UNKNOWN");
    p->release();

    KVPacket only(Type::CnfDeclined, 16, 0);
    only.cutToFixed();
    only.addCStr(14, "7");
    // The text "7" is not converted to a number. With no numeric entry of that name, the caller's
    // default comes back.
    EXPECT_EQ(only.getUInt32(14, 0), 0u);
}

TEST(Verify, AppendsKeepTheLengthFieldInStep)
{
    // Without entries the packet is 32 bytes. The text "node" adds 4 + 5 and makes 41, and the
    // number adds 4 + 4 and makes 49.
    Hello h(0, 0, 0);
    EXPECT_EQ(h.size(), 32u);
    EXPECT_EQ(h.length(), 32u);
    h.addCStr(1, "node");
    EXPECT_EQ(h.size(), 41u);
    EXPECT_EQ(h.length(), 41u);
    h.addUInt32(8, 1);
    EXPECT_EQ(h.length(), 49u);
    std::string big(200, 'x');
    // The name 1 is already in use, and appending adds a second entry instead of replacing the
    // first. The closing zero counts too, so the packet grows by 4 + 201 to 254 bytes.
    h.addCStr(1, big);
    EXPECT_EQ(h.length(), h.size());
    EXPECT_EQ(h.length(), 49u + 4 + 201);
    EXPECT_NO_THROW(h.verifyPacket());
}

TEST(Verify, TheStaticPacketsIgnoreRelease)
{
    // There is one shared Bye packet, sent on any link that needs it. Were it counted like the
    // others, two releases without a matching reference would destroy it; it has to stay the same
    // object with its type and flags intact.
    StaticPacket* bye = StaticPacket::bye();
    bye->release();
    bye->release();
    EXPECT_EQ(StaticPacket::bye(), bye);
    EXPECT_EQ(bye->type(), Type::Bye);
    EXPECT_EQ(bye->sendFlags, uint32_t(Utils::IBuffer::BUF_CLOSE_AFTER_SEND));
}

TEST(Verify, TypedGettersRefuseAnotherKind)
{
    KVPacket p(Type::CnfDeclined, 16, 0);
    p.cutToFixed();
    p.addUInt32(5, 1);
    KVPacket::Iterator it(p);
    ASSERT_TRUE(it.next());
    // The getter compares the kind of the current entry before reading it. The key 0x02000005 in
    // the text is kind 2, a number, with name 5.
    EXPECT_EQ(thrown([&] { it.getCStr(); }),
              "KVPacket::Iterator::getCStr() - current element (0x02000005) is not a CString");
    uint32_t n = 0;
    const uint8_t* bytes = nullptr;
    EXPECT_EQ(thrown([&] { it.getBinary(n, bytes); }),
              "KVPacket::Iterator::getBinary() - current element (0x02000005) is not a KVT_BIN");
    // Once next() has returned false there is no current entry, and even name() throws instead of
    // reading past the end.
    EXPECT_FALSE(it.next());
    EXPECT_EQ(thrown([&] { it.name(); }), "KVPacket::Iterator::name() - try access to out of range element (m_size=0)");
}
