#include "ZAZ/UI/Session/UCPResolveRequest.h"

#include "UCP/PKT/KVCursor.h"
#include "ClientSupport/ClientHarness.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/ConnectionState.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"
#include "ZAZ/UI/Chats/UCPChatInfo.h"
#include "ZAZ/UI/Session/DefaultResolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using ZAZ::UI::UCPResolveRequest;

namespace {

// Entry bytes written out by hand: key (id | type << 24, little endian), then the value.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& key(uint32_t id, uint32_t type)
    {
        const uint32_t k = id | (type << 24);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(k >> (8 * i)));
        return *this;
    }
    Bytes& u32(uint32_t id, uint32_t v)
    {
        key(id, 3);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& u64(uint32_t id, uint64_t v)
    {
        key(id, 5);
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& str(uint32_t id, const std::string& s)
    {
        key(id, 1);
        b.push_back(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(uint32_t id, const std::vector<uint64_t>& words, size_t trim = 0)
    {
        std::string s;
        for (uint64_t w : words)
            for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(w >> (8 * i)));
        s.resize(s.size() - trim);
        return str(id, s);
    }
    Bytes& chat(uint32_t id, uint64_t first, uint64_t second)
    {
        key(id, 6);
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(first >> (8 * i)));
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(second >> (8 * i)));
        return *this;
    }
    Bytes& end() { return key(0, 0); }
    UCP::PKT::KVCursor cursor() const { return UCP::PKT::KVCursor(b.data(), static_cast<uint32_t>(b.size())); }
};

TEST(ResolveReaderTest, UserGroupFillsEveryFieldAndStopsAtItsEnd)
{
    Bytes in;
    in.u64(65, 42).str(3, "Alice").str(8, "A").str(9, "Smith").str(10, "a@x").str(72, "+1").str(67, "{}");
    in.u64(117, 7).u32(129, 2).u32(130, 3).u64(76, 9).u32(110, 4).u32(500, 1).end().u64(65, 43);
    // The golden start: key 65 as U64 (0x05000041), then 42.
    ASSERT_EQ((std::vector<uint8_t>(in.b.begin(), in.b.begin() + 12)),
              (std::vector<uint8_t>{0x41, 0, 0, 5, 42, 0, 0, 0, 0, 0, 0, 0}));
    UCP::PKT::KVCursor c = in.cursor();
    ZAZ::UI::UserEntry u = UCPResolveRequest::readUser(c);
    EXPECT_EQ(u.uid, 42u);
    EXPECT_EQ(u.texts[0], "Alice");
    EXPECT_EQ(u.texts[2], "Smith");
    EXPECT_EQ(u.texts[5], "{}");
    EXPECT_EQ(u.value117, 7u);
    EXPECT_EQ(u.value129, 2u);
    EXPECT_EQ(u.value130, 3u);
    EXPECT_EQ(u.groupId, 9u);
    EXPECT_EQ(u.groupValue, 4u);
    // The closing key was consumed: the next group starts at the cursor.
    ASSERT_TRUE(c.hasEntry());
    EXPECT_EQ(c.id(), 65u);
}

TEST(ResolveReaderTest, ChatGroupWithOwnerMembersAndProperties)
{
    Bytes in;
    in.chat(22, 0x1000000000000001ull, 2).u64(13, 5).str(14, "Team").u64(11, 0x6000000000000000ull);
    in.raw(143, {7, 100, 1, 9, 8, 200, 2, 10});
    in.raw(50, {11, 300, 3});
    in.str(114, "hub_id").str(115, "4711").str(114, "color").str(115, "red").end();
    UCP::PKT::KVCursor c = in.cursor();
    auto read = UCPResolveRequest::readChat(c, 555, nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entry.chat.user, 555u); // no key 83: the channel's user
    EXPECT_EQ(read->entry.chat.chatId.first, 0x1000000000000001ull);
    EXPECT_EQ(read->entry.version, 5u);
    EXPECT_EQ(read->entry.title, "Team");
    EXPECT_EQ(read->activity, 0x6000000000000000ull);
    EXPECT_EQ(read->entry.hubId, 4711u);
    ASSERT_EQ(read->entry.members.size(), 3u);
    EXPECT_EQ(read->entry.members.at(7).readStatus, 100u);
    EXPECT_EQ(read->entry.members.at(8).joined, 10u);
    EXPECT_EQ(read->entry.members.at(11).joined, 0u);
    EXPECT_FALSE(c.hasEntry());
}

TEST(ResolveReaderTest, ChatGroupEdges)
{
    {
        Bytes in;
        in.u64(13, 5).str(14, "no id").end();
        UCP::PKT::KVCursor c = in.cursor();
        EXPECT_FALSE(UCPResolveRequest::readChat(c, 1, nullptr)) << "a group without key 22 is ignored";
    }
    {
        Bytes in;
        in.chat(22, 1, 2).u64(83, 99).raw(143, {1, 2, 3, 4}, 1).end();
        UCP::PKT::KVCursor c = in.cursor();
        auto read = UCPResolveRequest::readChat(c, 1, nullptr);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->entry.chat.user, 99u);
        EXPECT_TRUE(read->entry.members.empty()) << "31 bytes of key 143 hold no record";
    }
}

TEST(ResolveReaderTest, HubIdIsAStrictUnsignedDecimal)
{
    struct Case {
        const char* text;
        bool ok;
        uint64_t value;
    } cases[] = {
        {"4711", true, 4711},
        {"0", true, 0},
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"-1", false, 0},
        {"12a", false, 0},
        {" 12", false, 0},
    };
    for (const Case& k : cases) {
        auto v = UCPResolveRequest::parseHubId(reinterpret_cast<const uint8_t*>(k.text),
                                               static_cast<uint32_t>(std::strlen(k.text)));
        EXPECT_EQ(v.has_value(), k.ok) << k.text;
        if (k.ok && v) {
            EXPECT_EQ(*v, k.value) << k.text;
        }
    }
}

// A chat entry's description is read out of its app meta, and a newer entry replaces the chat info's
// profile with it, an older one leaves it.
TEST(ResolveReaderTest, TheChatProfileOfAnEntryReachesTheChatInfo)
{
    auto entry = [](uint64_t version, const std::string& appMeta) {
        Bytes in;
        in.chat(22, 0x1000000000000001ull, 2).u64(13, version).str(14, "Team").str(64, appMeta).end();
        UCP::PKT::KVCursor c = in.cursor();
        auto read = UCPResolveRequest::readChat(c, 555, nullptr);
        EXPECT_TRUE(read);
        return read ? read->entry : ZAZ::UI::ChatEntry();
    };
    struct Step {
        uint64_t version;
        const char* appMeta;
        const char* description;
    };
    auto resolver = makeRef<ZAZ::UI::DefaultResolver>(nullptr);
    auto info = makeRef<ZAZ::UI::UCPChatInfo>(ZAZ::UserChatID(ZAZ::ChatID(0x1000000000000001ull, 2), 555));
    for (const Step& s :
         {Step{5, R"({"description":"Plans","k":1})", "Plans"}, Step{4, R"({"description":"Old"})", "Plans"},
          Step{6, R"({"k":2})", ""}, Step{7, "not json", ""}, Step{8, R"({"description":"Q3"})", "Q3"}}) {
        const ZAZ::UI::ChatEntry e = entry(s.version, s.appMeta);
        info->applyInfo(e, *resolver, 0);
        EXPECT_EQ(info->profile().description, s.description) << s.version;
        EXPECT_EQ(info->profile().title, "Team");
    }
}

// Every applied entry touches the chat with its activity time, newer or not, and a time that is not
// newer is logged and leaves the chat's activity time.
TEST(ResolveReaderTest, EveryAppliedEntryTouchesTheChatWithItsActivityTime)
{
    auto resolver = makeRef<ZAZ::UI::DefaultResolver>(nullptr);
    auto info = makeRef<ZAZ::UI::UCPChatInfo>(ZAZ::UserChatID(ZAZ::ChatID(0x1000000000000001ull, 2), 555));
    ZAZ::UI::ChatEntry e;
    e.version = 3;
    TestSupport::LogCapture log;
    info->applyInfo(e, *resolver, 0x500000000ull);
    EXPECT_EQ(info->activityTime, 0x500000000ull);
    EXPECT_TRUE(info->hasFlag(ZAZ::UI::AChatInfo::InfoReceived));
    log.take();
    info->applyInfo(e, *resolver, 0);
    EXPECT_EQ(info->activityTime, 0x500000000ull);
    const std::vector<std::string> lines = log.take();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("ZAZ::UI ignore LA to 0 for chat ", 0) == 0 && l.find(", have 21474836480") != std::string::npos;
    }));
}

TEST(ResolveReaderTest, TruncatedOrMistypedEntriesThrow)
{
    Bytes typed;
    typed.u32(65, 1).end(); // user id must be U64
    UCP::PKT::KVCursor c1 = typed.cursor();
    EXPECT_ANY_THROW(UCPResolveRequest::readUser(c1));

    Bytes cut;
    cut.str(3, "Alice");
    cut.b.resize(cut.b.size() - 2);
    UCP::PKT::KVCursor c2 = cut.cursor();
    EXPECT_ANY_THROW(UCPResolveRequest::readUser(c2));
}

class ResolveGuestsTest : public ClientTest::ClientFixture {};

TEST_F(ResolveGuestsTest, EveryGuestRecordReachesItsGuestWhichTheEntryHoldsOnce)
{
    establish();
    Bytes in;
    in.chat(22, 0x1000000000000007ull, 3).u64(83, 77).u32(30, 2);
    in.u64(4, 4242).str(33, "guest-a").str(3, "Ann").end();
    in.u64(4, 4242).str(33, "guest-b").str(3, "Anne").end();
    in.end().end();
    w.io.run([&] {
        auto* resolver = static_cast<ZAZ::UI::DefaultResolver*>(nc->mainResolver());
        UCP::PKT::KVCursor c = in.cursor();
        auto read = UCPResolveRequest::readChat(c, 1, resolver);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->entry.guests.size(), 1u);
        const ZAZ::UI::AGuestInfo* guest = read->entry.guests.begin()->second.get();
        EXPECT_EQ(guest->guestId, "guest-b") << "the later record of the same guest is taken too";
        EXPECT_EQ(guest->displayName, "Anne");
        EXPECT_FALSE(c.hasEntry());
        read->entry.guests.clear();
    });
}

} // namespace
