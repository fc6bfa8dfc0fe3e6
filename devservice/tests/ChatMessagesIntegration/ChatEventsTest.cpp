// Read marks, message user data, dropping a chat, conference subscriptions and the pushed chat
// events of the test calls.
#include "MessagesSupport.h"

#include "DevService/Chat/Conferences.h"
#include "DevService/Chat/Pushes.h"

namespace {

using namespace MessagesTest;

using ChatEvents = ChatFixture;

TEST_F(ChatEvents, ReadMarkReachesEveryMemberSessionTheReaderIncluded)
{
    const uint64_t stamp = send("read me");
    a->write(packet(25, 0, 0,
                    le64(alice) + le64(bob) + le32(0xFFFFFFFF) + std::string(20, '\0') + le64(stamp) + le64(0)));
    for (ChatClient* c : {a.get(), a2.get(), b.get()}) {
        auto mrs = c->take(25);
        ASSERT_TRUE(mrs);
        EXPECT_EQ(get64(*mrs, 40), alice) << "the reader";
        EXPECT_EQ(get64(*mrs, 56), stamp);
    }
}

TEST_F(ChatEvents, MessageUserDataGoesOnlyToTheSettersOtherSessions)
{
    const uint64_t stamp = send("call");
    a->write(record(28, 0, ++rid, alice, bob, stamp, Body().str(17, R"({"call_state":"JOINED"})").b));
    EXPECT_EQ(typeOf(answer(*a, rid).last), 1u);
    auto mud = a2->take(28);
    ASSERT_TRUE(mud);
    EXPECT_EQ(get64(*mud, 56), stamp);
    EXPECT_EQ(get64(*mud, 48), 0u) << "the record names no sender";
    EXPECT_EQ(text(*mud, 17), R"({"call_state":"JOINED"})");
    EXPECT_TRUE(nothingElse(*b)) << "the other member keeps its own user data";
    EXPECT_TRUE(nothingElse(*a));

    // History pages carry the reader's own user data only.
    const std::string page = Body().chat(22, alice, bob).u32(21, 10).b;
    const std::pair<ChatClient*, std::string> readers[] = {{a.get(), R"({"call_state":"JOINED"})"}, {b.get(), ""}};
    for (const auto& [reader, own] : readers) {
        const Answer h = history(*reader, 1, page);
        ASSERT_EQ(h.items.size(), 1u);
        EXPECT_EQ(text(h.items[0], 17), own);
    }
}

TEST_F(ChatEvents, DroppingAChatRaisesEvent104ForTheUsersSessions)
{
    send("bye");
    const Answer ok = history(*a, 5, Body().chat(22, alice, bob).b);
    EXPECT_EQ(typeOf(ok.last), 1u);
    for (ChatClient* c : {a.get(), a2.get()}) {
        auto ev = c->take(44);
        ASSERT_TRUE(ev);
        EXPECT_EQ(get32(*ev, 16), 104u);
        const std::vector<Entry> es = entries(*ev, 48);
        ASSERT_NE(find(es, 22), nullptr);
        EXPECT_EQ(find(es, 22)->value, le64(alice) + le64(bob));
        ASSERT_NE(find(es, 13), nullptr);
        EXPECT_GT(find(es, 13)->num(), 0u);
    }
    EXPECT_TRUE(nothingElse(*b));
    // A later sync of events still has it.
    a->write(packet(44, 0, ++rid, le32(1) + le32(0) + le64(0) + le64(0) + le64(0)));
    const Answer sync = answer(*a, rid);
    ASSERT_EQ(sync.items.size(), 1u);
    EXPECT_EQ(get32(sync.items[0], 16), 104u);
}

TEST_F(ChatEvents, ConferenceSubscriptionsAreAnsweredWithTheCallId)
{
    send("call");
    const uint64_t call = 0xCA11;
    auto subscription = [&](uint64_t first, uint64_t second, uint32_t join, uint64_t id) {
        return packet(21, 0, ++rid, le64(first) + le64(second) + le32(0xFFFFFFFF) + le32(join) + le64(id));
    };
    struct Case {
        const char* name;
        ChatClient* from;
        uint32_t join;
        uint64_t callId;
        uint32_t error;
        std::vector<uint64_t> joined;
    };
    const Case cases[] = {
        {"alice joins", a.get(), 1, call, 0, {alice}},    {"bob joins", b.get(), 1, call, 0, {alice, bob}},
        {"alice leaves", a2.get(), 0, call, 0, {bob}},    {"no call id", b.get(), 1, 0, 400, {bob}},
        {"bad join value", b.get(), 2, call, 400, {bob}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.from->write(subscription(alice, bob, k.join, k.callId));
        const Answer reply = answer(*k.from, rid);
        if (k.error) {
            EXPECT_EQ(typeOf(reply.last), 2u);
            EXPECT_EQ(reply.num(1), k.error);
        } else {
            ASSERT_EQ(typeOf(reply.last), 1u);
            EXPECT_EQ(reply.num(4), call);
            EXPECT_EQ(find(entries(reply.last, 16), 22)->value, le64(alice) + le64(bob));
        }
        EXPECT_EQ(svc->chat->conferences().joined(call), k.joined);
    }
    // Not a member of the chat.
    ChatClient c(svc->server);
    c.login("/chat", "carol", svc->token("carol"));
    c.write(subscription(alice, bob, 1, call));
    EXPECT_EQ(answer(c, rid).num(1), 403u);
}

TEST_F(ChatEvents, TestCallsPushChatEvents)
{
    const uint64_t stamp = send("sms");
    const UCP::ChatID chat{alice, bob};
    DevService::Chat::Pushes& push = svc->chat->pushes();

    const uint64_t own = push.deliveryStatus(alice, chat, stamp, "failed:blocked", "Not delivered");
    for (ChatClient* c : {a.get(), a2.get()}) {
        auto mds = c->take(34);
        ASSERT_TRUE(mds);
        EXPECT_EQ(get64(*mds, 16), alice);
        EXPECT_EQ(get64(*mds, 32), stamp);
        EXPECT_EQ(get64(*mds, 40), own);
        EXPECT_EQ(text(*mds, 69, 56), "failed:blocked");
        EXPECT_EQ(text(*mds, 70, 56), "Not delivered");
    }
    for (uint32_t type : {1u, 2u, 3u}) {
        push.chatInfo(bob, chat, type);
        auto info = b->take(33);
        ASSERT_TRUE(info);
        EXPECT_EQ(get32(*info, 32), type);
    }
    EXPECT_THROW(push.chatInfo(bob, chat, 4), std::invalid_argument);
    EXPECT_THROW(push.closeChat(bob, UCP::ChatID{alice, alice + 100}), std::invalid_argument);

    DevService::Chat::Guest g;
    g.id = 0x6001;
    g.name = "Visitor";
    for (bool left : {false, true}) {
        push.guest(chat, g, left);
        for (ChatClient* c : {a.get(), b.get()}) {
            auto guest = c->take(23);
            ASSERT_TRUE(guest);
            EXPECT_EQ(get64(*guest, 40), g.id);
            EXPECT_EQ(flagsOf(*guest) & 0x4u, left ? 0x4u : 0u);
            EXPECT_EQ(text(*guest, 26, 64), "Visitor");
        }
    }

    push.closeChat(bob, chat);
    auto close = b->take(36);
    ASSERT_TRUE(close);
    EXPECT_EQ(get32(*close, 16), 4u | 4u << 16) << "kind 4, command 4";
    EXPECT_EQ(close->substr(24, 16), le64(alice) + le64(bob));
    EXPECT_TRUE(nothingElse(*a)) << "only the user named";
}

} // namespace
