#include "UCP/PKT/KVCursor.h"

#include "Hex.h"
#include "UCP/PKT/KVPacket.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace UCP;
using namespace UCP::PKT;
using UCPTest::hex;

using UCPTest::thrown;

TEST(KVCursor, EmptyBodyHasNoEntry)
{
    KVPacket p(9, 8, 0);
    KVCursor c(p);
    EXPECT_FALSE(c.hasEntry());
    EXPECT_EQ(c.bytesLeft(), 0u);
}

TEST(KVCursor, MalformedEntriesAreRefusedWithTheirTexts)
{
    struct Case {
        const char* name;
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {
        {"3 bytes left", "010203", "Bad entry in KVPacket, remain size is 3 (less then 4 bytes)"},
        {"U64 cut to 11", "0B000005 01020304 050607",
         "Bad entry in KVPacket for key 0x0500000B, remain size is 11 but need 12"},
        {"unknown type 9", "01000009 00000000", "Bad entry in KVPacket unknown type for key 0x09000001"},
        {"type 255", "010000FF", "Bad entry in KVPacket unknown type for key 0xFF000001"},
        {"short string header", "01000001", "Bad entry in KVPacket, too small bytes for String 4 (less then 5 bytes)"},
        {"long string header", "01000002 0100",
         "Bad entry in KVPacket, too small bytes for String 6 (less then 5 bytes)"},
        {"short string past end", "01000001 05 6162",
         "Bad entry in KVPacket for key 0x01000001, remain size is 7 but need 10"},
        {"long string length wraps", "01000002 F8FFFFFF 00000000",
         "Bad entry in KVPacket for key 0x02000001, remain size is 12 but need 4294967296"},
        {"chat id cut", "16000006 00000000 00000000 00000000",
         "Bad entry in KVPacket for key 0x06000016, remain size is 16 but need 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b = hex(c.bytes);
        KVCursor cur(b.data(), static_cast<uint32_t>(b.size()));
        EXPECT_EQ(thrown([&] { (void)cur.hasEntry(); }), c.text);
    }
}

TEST(KVCursor, LongStringClaimingFarMoreThanLeftIsRefused)
{
    // A length word of 0xFFFFFFF8 with 100 bytes left must not wrap to a small entry.
    auto b = hex("01000002 F8FFFFFF");
    b.resize(100, 0);
    KVCursor cur(b.data(), 100);
    EXPECT_EQ(thrown([&] { (void)cur.hasEntry(); }),
              "Bad entry in KVPacket for key 0x02000001, remain size is 100 but need 4294967296");
    // next() on it ends the walk instead of moving past the buffer.
    cur.next();
    EXPECT_EQ(cur.bytesLeft(), 0u);
    EXPECT_FALSE(cur.hasEntry());
}

TEST(KVCursor, GettersCheckTheEntryType)
{
    struct Case {
        const char* need;
        std::function<void(const KVCursor&)> get;
    };
    const Case cases[] = {
        {"U32", [](const KVCursor& c) { (void)c.getU32(); }},
        {"S32", [](const KVCursor& c) { (void)c.getS32(); }},
        {"U64", [](const KVCursor& c) { (void)c.getU64(); }},
        {"S64", [](const KVCursor& c) { (void)c.getS64(); }},
        {"CHATID", [](const KVCursor& c) { (void)c.getChatID(); }},
        {"String", [](const KVCursor& c) { (void)c.getString(); }},
    };
    const auto b = hex("07000007 01000000 0200000000000000"); // a pair: none of the getters fits
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need);
        KVCursor cur(b.data(), static_cast<uint32_t>(b.size()));
        ASSERT_TRUE(cur.hasEntry());
        EXPECT_EQ(thrown([&] { c.get(cur); }), std::string("KV Entry 0x07000007 type mismatch, need ") + c.need);
    }
}

TEST(KVCursor, ReadsEveryValueType)
{
    const auto b = hex("01000003 78563412"                          // U32
                       "02000004 FEFFFFFF"                          // S32 -2
                       "03000005 EFCDAB8967452301"                  // U64
                       "04000008 FFFFFFFFFFFFFFFF"                  // S64 -1
                       "05000006 0100000000000010 0200000000000000" // chat id
                       "06000001 02 6869"                           // "hi"
                       "07000002 03000000 616263");                 // "abc", long form
    KVCursor c(b.data(), static_cast<uint32_t>(b.size()));
    ASSERT_TRUE(c.hasEntry());
    EXPECT_EQ(c.id(), 1u);
    EXPECT_EQ(c.getU32(), 0x12345678u);
    c.next();
    EXPECT_EQ(c.getS32(), -2);
    c.next();
    EXPECT_EQ(c.getU64(), 0x0123456789ABCDEFull);
    c.next();
    EXPECT_EQ(c.getS64(), -1);
    c.next();
    EXPECT_EQ(c.getChatID(), (ChatID{0x1000000000000001ull, 2}));
    EXPECT_FALSE(c.getChatID().isPrivate());
    c.next();
    EXPECT_EQ(c.getString().str(), "hi");
    c.next();
    std::string s;
    c.copyString(s);
    EXPECT_EQ(s, "abc");
    c.next();
    EXPECT_FALSE(c.hasEntry());
}

TEST(KVCursor, NextEntersAGroupAndNextSiblingSkipsItWhole)
{
    const auto b = hex("0A000000"            // group 10
                       "01000003 01000000"   // 1: inside
                       "0B000000"            // group 11 nested
                       "02000003 02000000"   // 2: nested
                       "00000000"            // group 11 closes
                       "00000000"            // group 10 closes
                       "03000003 03000000"); // 3: after the group
    KVCursor a(b.data(), static_cast<uint32_t>(b.size()));
    ASSERT_TRUE(a.hasEntry());
    EXPECT_TRUE(a.isGroupOpen());
    KVCursor inside = a;
    inside.next();
    EXPECT_EQ(inside.id(), 1u);
    a.nextSibling();
    ASSERT_TRUE(a.hasEntry());
    EXPECT_EQ(a.id(), 3u);
    EXPECT_EQ(a.getU32(), 3u);
    a.nextSibling();
    EXPECT_FALSE(a.hasEntry());
}

TEST(KVCursor, NextSiblingChecksEveryEntryOnTheWay)
{
    const auto b = hex("0A000000 01000009 00000000"); // a bad type inside the group
    KVCursor c(b.data(), static_cast<uint32_t>(b.size()));
    ASSERT_TRUE(c.hasEntry());
    EXPECT_EQ(thrown([&] { c.nextSibling(); }), "Bad entry in KVPacket unknown type for key 0x09000001");
}

TEST(KVCursor, UnclosedGroupEndsWithTheBytes)
{
    const auto b = hex("0A000000 01000003 01000000");
    KVCursor c(b.data(), static_cast<uint32_t>(b.size()));
    c.nextSibling();
    EXPECT_FALSE(c.hasEntry());
}
