// The resolve area: one group per object asked, in the order asked, and the knobs.
#include "ClientCoreSupport.h"

#include "DevService/Chat/Control.h"

namespace ClientCoreTest {
namespace {

struct Resolving : ClientCore {
    void SetUp() override
    {
        salesGroup({alice, bob});
        DevService::Chat::User u{bob, "bob", "Bob Demo", "Bob", "Demo", "+15550102", "bob@example.com"};
        svc.chat->profiles().update(u, {R"({"wall":"hi"})", 0x10000, 2, 1});
        a = session("alice");
        // The private chat of alice and bob exists once a message is sent in it.
        chat = Module::privateChatId(alice, bob);
        a->write(messagePacket(1, chat.first, chat.second, "hello"));
        ASSERT_TRUE(a->take(1));
    }
    std::string request(uint32_t rid, const std::string& groups)
    {
        return packet(26, 0, rid, std::string(32, '\0') + groups);
    }
    std::string bobEntry() const
    {
        return Body()
            .u64(65, bob)
            .str(3, "Bob Demo")
            .str(8, "Bob")
            .str(9, "Demo")
            .str(10, "bob@example.com")
            .str(72, "+15550102")
            .str(67, R"({"wall":"hi"})")
            .u64(117, 0x10000)
            .u32(129, 2)
            .u32(130, 1)
            .close()
            .b;
    }
    std::unique_ptr<ChatClient> a;
    UCP::ChatID chat;
};

TEST_F(Resolving, UsersUnknownIdsAndGroupsAnswerInTheOrderAsked)
{
    a->write(request(3, Body().u64(65, bob).close().u64(65, 999).close().u64(65, 7).close().b));
    const std::string group =
        Body().u64(65, 7).str(3, "Sales").str(8, "Sales").str(9, "").u64(117, 7).u64(76, 7).u32(110, 3).close().b;
    EXPECT_EQ(a->next(), packet(1, 0x3, 3, bobEntry() + Body().u64(65, 999).close().b + group));

    auto c = session("carol");
    c->write(request(4, Body().u64(65, 7).close().b));
    EXPECT_EQ(c->next(), packet(1, 0x3, 4, Body().u64(65, 7).close().b)) << "a group of others is an unknown id";
}

TEST_F(Resolving, ChatsCarryTheirValuesMembersGuestsAndHubId)
{
    DevService::Chat::ChatExtras x;
    x.uuid = "chat-uuid";
    x.appMeta = R"({"name":"x"})";
    x.lastNumber = 15550100;
    x.ottNumber = true;
    x.userFlags = 2;
    x.globalFlags = 4;
    x.hubId = "4711";
    svc.chat->resolver().setChatExtras(chat, x);
    svc.chat->resolver().addGuest(chat, {9001, "Guest", "guest@example.com", 1, 2});
    a->write(request(4, Body().chat(22, chat.first, chat.second).u32(82, 1).close().b));
    auto p = a->next();
    ASSERT_TRUE(p);
    EXPECT_EQ(get32(*p, 4), 0x3u);
    auto es = entries(*p, 16);
    std::vector<uint32_t> keys;
    for (const Entry& e : es) keys.push_back(e.key);
    const std::vector<uint32_t> expected = {22 | 6u << 24,
                                            83 | 5u << 24,
                                            11 | 5u << 24,
                                            13 | 5u << 24,
                                            14 | 1u << 24,
                                            40 | 1u << 24,
                                            64 | 1u << 24,
                                            24 | 5u << 24,
                                            51 | 5u << 24,
                                            78 | 5u << 24,
                                            94 | 3u << 24,
                                            79 | 3u << 24,
                                            111 | 3u << 24,
                                            143 | 1u << 24,
                                            30 | 3u << 24,
                                            4 | 5u << 24,
                                            26 | 1u << 24,
                                            3 | 1u << 24,
                                            65 | 5u << 24,
                                            66 | 5u << 24,
                                            0,
                                            0,
                                            114 | 1u << 24,
                                            115 | 1u << 24,
                                            0};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(find(es, 83)->num(), alice) << "the owner is the caller";
    EXPECT_NE(find(es, 11)->num(), 0u);
    EXPECT_EQ(find(es, 40)->value, "chat-uuid");
    EXPECT_EQ(find(es, 78)->num(), 15550100u);
    EXPECT_EQ(find(es, 94)->num(), 1u);
    EXPECT_EQ(find(es, 30)->num(), 1u) << "one guest";
    EXPECT_EQ(find(es, 4)->num(), 9001u);
    EXPECT_EQ(find(es, 114)->value, "hub_id");
    EXPECT_EQ(find(es, 115)->value, "4711");
    const std::string members = find(es, 143)->value;
    ASSERT_EQ(members.size(), 64u) << "two members of four u64 each";
    EXPECT_EQ(get64(members, 0), alice);
    EXPECT_EQ(get64(members, 32), bob);
    EXPECT_EQ(get64(members, 16), 0u);
}

TEST_F(Resolving, AnUnusedPrivateChatOfTheCallerAndTheAssistantChatResolveWithTheirMembers)
{
    struct Case {
        UCP::ChatID chat;
        std::vector<uint64_t> members; // empty: left out
    };
    const Case cases[] = {
        {Module::privateChatId(alice, carol), {alice, carol}}, // no message yet
        {Module::privateChatId(0, alice), {alice}},            // the assistant has no account
        {Module::privateChatId(alice, 999), {}},               // no such user
        {UCP::ChatID{alice, alice}, {}},                       // not a chat of two
    };
    uint32_t rid = 20;
    for (const Case& c : cases) {
        a->write(request(rid, Body().chat(22, c.chat.first, c.chat.second).close().b));
        auto p = a->next();
        ASSERT_TRUE(p) << rid;
        EXPECT_EQ(get32(*p, 4), 0x3u);
        auto es = entries(*p, 16);
        if (c.members.empty()) {
            EXPECT_TRUE(es.empty()) << rid;
        } else {
            ASSERT_TRUE(find(es, 143)) << rid;
            const std::string members = find(es, 143)->value;
            ASSERT_EQ(members.size(), 32 * c.members.size()) << rid;
            for (size_t i = 0; i < c.members.size(); ++i) EXPECT_EQ(get64(members, 32 * i), c.members[i]) << rid;
        }
        ++rid;
    }
    // Looked up once, the chat is there for history requests too.
    EXPECT_TRUE(svc.chat->control().history(Module::privateChatId(0, alice)).empty());
    expectNothingMore(*a);
}

TEST_F(Resolving, KnobsLeaveObjectsOutOrRefuseAndABadRequestIsRefused)
{
    const UCP::ChatID other = Module::privateChatId(bob, carol); // alice is no member
    svc.chat->resolver().leaveOut({bob}, {});
    a->write(request(5,
                     Body().u64(65, bob).close().u64(65, 999).close().chat(22, other.first, other.second).close().b));
    EXPECT_EQ(a->next(), packet(1, 0x3, 5, Body().u64(65, 999).close().b)) << "left out, and a chat of others";
    svc.chat->resolver().leaveOut({}, {chat});
    a->write(request(6, Body().chat(22, chat.first, chat.second).close().u64(65, bob).close().b));
    EXPECT_EQ(a->next(), packet(1, 0x3, 6, bobEntry()));

    svc.chat->resolver().failNext(1, 500, "Busy");
    a->write(request(7, Body().u64(65, bob).close().b));
    EXPECT_EQ(a->next(), packet(2, 0x3, 7, Body().u32(1, 500).str(2, "Busy").b));

    // Entries of the wrong type, an unexpected key, a cut entry: refused, the session goes on.
    const std::string bad[] = {Body().u32(65, 1).close().b, Body().str(3, "x").b, le32(65 | 5u << 24) + "abc"};
    uint32_t rid = 8;
    for (const std::string& body : bad) {
        a->write(request(rid, body));
        EXPECT_EQ(a->next(), packet(2, 0x3, rid, Body().u32(1, 400).str(2, "Malformed resolve request").b));
        ++rid;
    }
    expectNothingMore(*a);
}

} // namespace
} // namespace ClientCoreTest
