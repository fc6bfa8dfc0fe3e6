#include "UCP/PKT/KVPacket.h"

#include "Hex.h"
#include "UCP/PKT/KVCursor.h"

#include <gtest/gtest.h>

#include <string>

using namespace UCP;
using namespace UCP::PKT;
using UCPTest::hex;

namespace {

// A key/value packet of type 9 with an 8-byte fixed part, written entry by entry.
struct Fixture8 : KVPacket {
    Fixture8() : KVPacket(9, 8, 0) {}
};

} // namespace

TEST(KVPacket, EveryEntryTypeIsWrittenAsTheWireTableSays)
{
    Fixture8 p;
    p.beginGroup(84);
    p.addString(6, "bob", 3);
    p.endGroup();
    p.addU32(77, 5);
    p.addS32(2, -2);
    p.addU64(11, 0x0102030405060708ull);
    p.addChatID(22, ChatID{5, 10});
    p.addPair(42, 1, 0x10);

    const auto expected = hex("68000000 00000000 09000000 00000000"        // length 104, flags 0, type 9, request 0
                              "00000000 00000000"                          // fixed part
                              "54000000"                                   // group 84 opens
                              "06000001 03 626F62"                         // 6: "bob", short form
                              "00000000"                                   // group closes
                              "4D000003 05000000"                          // 77: U32 5
                              "02000004 FEFFFFFF"                          // 2: S32 -2
                              "0B000005 0807060504030201"                  // 11: U64
                              "16000006 0500000000000000 0A00000000000000" // 22: chat id {5, 10}
                              "2A000007 01000000 1000000000000000");       // 42: pair (1, 0x10)
    EXPECT_BYTES(expected, UCPTest::bytesOf(p));
    EXPECT_EQ(p.length(), p.size());
}

TEST(KVPacket, StringFormIsChosenByLength)
{
    struct Case {
        uint32_t n;
        uint32_t entrySize;
        uint8_t type;
    };
    for (const Case c : {Case{0, 5, 1}, Case{1, 6, 1}, Case{254, 259, 1}, Case{255, 263, 2}, Case{70000, 70008, 2}}) {
        SCOPED_TRACE(c.n);
        const std::string s(c.n, 'x');
        KVPacket p(9, 0, 0);
        p.addString(3, s);
        ASSERT_EQ(p.size(), 16 + c.entrySize);
        EXPECT_EQ(p.length(), 16 + c.entrySize);
        EXPECT_EQ(p.data()[19], c.type);
        if (c.type == 1) {
            EXPECT_EQ(p.data()[20], c.n);
        }
        KVCursor cur(p);
        ASSERT_TRUE(cur.hasEntry());
        EXPECT_EQ(cur.getString().str(), s);
        cur.next();
        EXPECT_FALSE(cur.hasEntry());
    }
}

TEST(KVPacket, LongStringHeaderIsALengthWord)
{
    const std::string s(255, 'a');
    KVPacket p(9, 0, 0);
    p.addString(2, s);
    EXPECT_BYTES(hex("02000002 FF000000"), UCPTest::Bytes(p.data() + 16, p.data() + 24));
}

TEST(KVPacket, U32AfterEightByteFixedPartGivesLength32)
{
    Fixture8 p;
    EXPECT_EQ(p.length(), 24u);
    p.addU32(1, 7);
    EXPECT_EQ(p.length(), 32u);
    EXPECT_EQ(p.size(), 32u);
}

TEST(KVPacket, ReserveStringIsFilledInPlace)
{
    KVPacket p(9, 0, 0);
    uint8_t* place = p.reserveString(75, 4);
    std::memcpy(place, "wxyz", 4);
    p.addU32(1, 1);
    EXPECT_BYTES(hex("4B 00 00 01 04 77 78 79 7A | 01000003 01000000"),
                 UCPTest::Bytes(p.data() + 16, p.data() + p.size()));
}

TEST(KVPacket, GrowsPastTheGivenCapacity)
{
    KVPacket p(9, 0, 0);
    for (uint32_t i = 1; i <= 500; ++i) p.addU64(i, i);
    EXPECT_EQ(p.length(), 16u + 500 * 12);
    uint32_t n = 0;
    for (KVCursor c(p); c.hasEntry(); c.next()) EXPECT_EQ(c.getU64(), ++n);
    EXPECT_EQ(n, 500u);
}

TEST(KVPacket, LookupsFindTheFirstMatchIncludingGroupContents)
{
    KVPacket p(9, 0, 0);
    p.addU32(11, 3); // same id, wrong type: not a U64
    p.beginGroup(84);
    p.addString(85, "inner");
    p.addU64(11, 42);
    p.endGroup();
    p.addString(85, "outer");
    p.addU64(11, 43);

    EXPECT_EQ(p.getString(85).str(), "inner");
    EXPECT_EQ(p.getU64(11, 0), 42u);
    EXPECT_TRUE(p.getString(86).isNull());
    EXPECT_EQ(p.getU64(12, 99), 99u);
}

TEST(KVPacket, LookupThrowsOnATruncatedEntry)
{
    KVPacket p(9, 0, 0);
    p.addU64(11, 1);
    p.resize(p.size() - 1); // the last entry loses a byte
    EXPECT_THROW(p.getU64(11, 0), Exception);
}
