// The chat server over a real loopback TLS connection: sessions, login, keep-alive, scripted
// faults. The test writes and reads the packet bytes itself, so the wire format is checked
// independently of the packet classes.
#include "ChatTestSupport.h"
#include "UCP/Key.h"

namespace {

using namespace ChatTest;
using namespace std::chrono_literals;
using DevService::Chat::Module;


TEST(ChatServer, UpgradeThenLoginAnswersContactThenFinalOkWithSettings)
{
    TempDir dir;
    Service svc(dir.path);
    svc.chat->setConnectionTimeout(60);
    ChatClient c(svc.server);
    std::string head = c.upgrade("/chat");
    EXPECT_EQ(head.rfind("HTTP/1.1 101 ", 0), 0u) << head;
    EXPECT_NE(head.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos) << head;

    // The login and a ping in one write: the packets are cut from the stream by their length.
    c.write(loginPacket(7, "alice", svc.token("alice")) + pingPacket(1));
    auto first = c.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(typeOf(*first), 1u);
    EXPECT_EQ(flagsOf(*first), 0x1u) << "response, not final";
    EXPECT_EQ(ridOf(*first), 7u);
    auto e1 = entries(*first, 16);
    ASSERT_GE(e1.size(), 2u);
    EXPECT_EQ(e1[0].key, 4u | 5u << 24) << "own-contact block first";
    EXPECT_EQ(e1[0].num(), svc.id("alice"));
    EXPECT_EQ(e1.back().key, 0u) << "contact block closed";
    EXPECT_EQ(find(e1, 3)->value, "Alice Demo");

    auto last = c.next();
    ASSERT_TRUE(last);
    EXPECT_EQ(typeOf(*last), 1u);
    EXPECT_EQ(flagsOf(*last), 0x3u) << "response and final";
    EXPECT_EQ(ridOf(*last), 7u);
    auto e2 = entries(*last, 16);
    EXPECT_EQ(e2[0].num(), svc.id("alice"));
    size_t close = 0;
    while (close < e2.size() && e2[close].key != 0) ++close;
    ASSERT_LT(close + 1, e2.size());
    EXPECT_EQ(e2[close + 1].key, 84u) << "storage group opens after the contact block";
    EXPECT_NE(find(e2, 85), nullptr);
    EXPECT_EQ(find(e2, 88)->num(), 31536000u);
    EXPECT_EQ(find(e2, 18)->num(), 1u);
    EXPECT_EQ(find(e2, 29)->num(), 60u);
    EXPECT_NEAR(static_cast<double>(find(e2, 11)->num() >> 32), static_cast<double>(nowHigh()), 5.0);

    // The session is ready on channel 0: object kind 2, command 5, the own id.
    auto ready = c.next();
    ASSERT_TRUE(ready);
    EXPECT_EQ(*ready, packet(36, 0, 0, le32(2 | 5u << 16) + le32(0) + le64(svc.id("alice")) + std::string(16, '\0')));

    auto pong = c.next();
    ASSERT_TRUE(pong);
    EXPECT_EQ(typeOf(*pong), 3u);
    EXPECT_EQ(get32(*pong, 24), 2u) << "answer flags";
    EXPECT_NEAR(static_cast<double>(get64(*pong, 16) >> 32), static_cast<double>(nowHigh()), 5.0);
    EXPECT_TRUE(svc.chat->waitSessions(svc.id("alice"), 1, 5s));
    EXPECT_EQ(svc.chat->receivedCount(5), 1u);
}

TEST(ChatServer, RefusedLoginsAnswerErrorAndEndAfterBye)
{
    struct Case {
        const char* name;
        const char* login;
        bool rightToken;
        bool knob;
        uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {"wrong token", "bob", false, false, 401, "Invalid login or token"},
        {"unknown login", "nobody", false, false, 401, "Invalid login or token"},
        {"scripted refusal", "bob", true, true, 403, "Account locked"},
    };
    TempDir dir;
    Service svc(dir.path);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.knob) svc.chat->refuseNextLogins(1, k.code, k.text);
        ChatClient c(svc.server);
        ASSERT_NE(c.upgrade("/chat").find(" 101 "), std::string::npos);
        c.write(loginPacket(3, k.login, k.rightToken ? svc.token("bob") : "not-the-token"));
        auto err = c.next();
        ASSERT_TRUE(err);
        EXPECT_EQ(typeOf(*err), 2u);
        EXPECT_EQ(flagsOf(*err), 0x3u);
        EXPECT_EQ(ridOf(*err), 3u);
        auto es = entries(*err, 16);
        ASSERT_NE(find(es, 1), nullptr);
        EXPECT_EQ(find(es, 1)->num(), k.code);
        EXPECT_EQ(find(es, 2)->value, k.text);
        // Requests after a refusal get nothing; the Bye ends the connection.
        c.write(historyPacket(4, 4, "") + packet(8, 0, 0, ""));
        EXPECT_FALSE(c.next());
        EXPECT_TRUE(c.ended) << "closed by the server, not timed out";
    }
    EXPECT_EQ(svc.chat->sessionCount(svc.id("bob")), 0u);
}

TEST(ChatServer, PingIsAnsweredOnlyWhenAskedAndRequestsBeforeLoginAreRefused)
{
    TempDir dir;
    Service svc(dir.path);
    ChatClient c(svc.server);
    ASSERT_NE(c.upgrade("/chat").find(" 101 "), std::string::npos);
    c.write(historyPacket(9, 4, "") + pingPacket(2) + pingPacket(0) + pingPacket(1));
    auto err = c.next();
    ASSERT_TRUE(err);
    EXPECT_EQ(typeOf(*err), 2u);
    EXPECT_EQ(ridOf(*err), 9u);
    EXPECT_EQ(find(entries(*err, 16), 1)->num(), 401u);
    auto pong = c.next();
    ASSERT_TRUE(pong);
    EXPECT_EQ(typeOf(*pong), 3u);
    EXPECT_EQ(get32(*pong, 24), 2u);
    EXPECT_EQ(ridOf(*pong), 0u);
    EXPECT_EQ(flagsOf(*pong), 0u) << "a ping answer is an event";
    // Only one answer for the three pings: the next packet is the login's.
    c.write(loginPacket(10, "alice", svc.token("alice")));
    auto ok = c.next();
    ASSERT_TRUE(ok);
    EXPECT_EQ(typeOf(*ok), 1u);
    EXPECT_EQ(ridOf(*ok), 10u);
}

TEST(ChatServer, MessageIsEchoedToEverySessionOfBothMembersAsHistoryToTheSendingOne)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob");
    ChatClient a(svc.server), a2(svc.server), b(svc.server), carol(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    a2.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    carol.login("/chat", "carol", svc.token("carol"));
    ASSERT_TRUE(svc.chat->waitSessions(alice, 2, 5s));

    a.write(messagePacket(21, alice, bob, "hello bob"));
    auto ok = a.take(1);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ridOf(*ok), 21u);
    EXPECT_EQ(flagsOf(*ok), 0x3u);
    auto oe = entries(*ok, 16);
    ASSERT_NE(find(oe, 11), nullptr);
    const uint64_t stamp = find(oe, 11)->num();
    EXPECT_EQ(find(oe, 22)->value, le64(alice) + le64(bob));

    // The sending connection's echo is a history record; every other session hears it live.
    for (auto [c, history] : {std::pair{&a, true}, std::pair{&a2, false}, std::pair{&b, false}}) {
        auto m = c->take(18);
        ASSERT_TRUE(m);
        EXPECT_EQ(ridOf(*m), 0u);
        EXPECT_EQ(flagsOf(*m) & 0x3u, 0u) << "an event";
        EXPECT_EQ((flagsOf(*m) & 0x8u) != 0, history);
        EXPECT_EQ(get64(*m, 16), alice);
        EXPECT_EQ(get64(*m, 24), bob);
        EXPECT_EQ(get64(*m, 48), alice) << "sender";
        EXPECT_EQ(get64(*m, 56), stamp);
        EXPECT_EQ(find(entries(*m, 96), 15)->value, "hello bob");
    }

    // A user outside the chat cannot write into it.
    carol.write(messagePacket(5, alice, bob, "intrusion"));
    auto err = carol.take(2);
    ASSERT_TRUE(err);
    EXPECT_EQ(find(entries(*err, 16), 1)->num(), 403u);

    // The next message has a later stamp; bob answers and alice sees it.
    b.write(messagePacket(6, alice, bob, "hi alice"));
    auto m2 = a.take(18);
    ASSERT_TRUE(m2);
    EXPECT_EQ(get64(*m2, 48), bob);
    EXPECT_GT(get64(*m2, 56), stamp);
}

TEST(ChatServer, MessagesAndRoomsPersistAcrossRestart)
{
    TempDir dir;
    uint64_t alice = 0, bob = 0;
    uint64_t roomFirst = 0, roomSecond = 0;
    {
        Service svc(dir.path);
        alice = svc.id("alice");
        bob = svc.id("bob");
        ChatClient a(svc.server);
        a.login("/chat", "alice", svc.token("alice"));
        a.write(messagePacket(2, alice, bob, "kept"));
        ASSERT_TRUE(a.take(1));
        // A room with bob, started with a subject.
        Body room;
        room.zeros(16).raw(le32(0xFFFFFFFF)).zeros(28).str(3, "Plans");
        room.raw(le32(75 | 1u << 24) + std::string(1, 24) + le64(bob) + le64(0) + le64(0));
        a.write(packet(13, 0, 3, room.b));
        auto state = a.take(13);
        ASSERT_TRUE(state);
        roomFirst = get64(*state, 16);
        roomSecond = get64(*state, 24);
        EXPECT_EQ(roomFirst >> 60, 1u) << "a room identifier";
        EXPECT_EQ(get64(*state, 40), 1u) << "room version";
        auto rs = entries(*state, 64);
        EXPECT_EQ(find(rs, 3)->value, "Plans");
        EXPECT_EQ(find(rs, 50)->value.size(), 48u) << "two members";
        auto ok = a.take(1);
        ASSERT_TRUE(ok);
        EXPECT_EQ(ridOf(*ok), 3u);
        EXPECT_EQ(find(entries(*ok, 16), 22)->value, le64(roomFirst) + le64(roomSecond));
    }
    Service svc(dir.path); // same data folder
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    a.write(historyPacket(4, 1, Body().chat(22, alice, bob).u64(19, 0).u32(21, 20).b));
    auto m = a.next();
    ASSERT_TRUE(m);
    EXPECT_EQ(typeOf(*m), 18u);
    EXPECT_EQ(flagsOf(*m), 0x1u | 0x8u) << "a response of the history, marked history";
    EXPECT_EQ(ridOf(*m), 4u);
    EXPECT_EQ(find(entries(*m, 96), 15)->value, "kept");
    auto done = a.next();
    ASSERT_TRUE(done);
    EXPECT_EQ(typeOf(*done), 1u);
    EXPECT_EQ(flagsOf(*done), 0x3u);
    EXPECT_EQ(find(entries(*done, 16), 1)->num(), 1u);

    // Recent chats: the room (newest) and the private chat, each closed by a key 0, then one
    // more key 0 and the summary.
    a.write(historyPacket(5, 2, Body().u64(19, 0).u32(21, 10).b));
    auto recent = a.take(1);
    ASSERT_TRUE(recent);
    auto es = entries(*recent, 16);
    std::vector<std::string> chats;
    size_t i = 0;
    for (; i < es.size() && es[i].key != 0; ++i) {
        for (; i < es.size() && es[i].key != 0; ++i)
            if (es[i].id() == UCP::Key::ChatId) chats.push_back(es[i].value);
    }
    ASSERT_LT(i, es.size());
    EXPECT_EQ(chats, (std::vector<std::string>{le64(roomFirst) + le64(roomSecond), le64(alice) + le64(bob)}));
}

TEST(ChatServer, ScriptedFaultsApplyToTheNextRequest)
{
    enum Kind { Silence, Fail, Replace, Drop };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {{"silence", Silence}, {"fail", Fail}, {"replace", Replace}, {"drop", Drop}};
    TempDir dir;
    Service svc(dir.path);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ChatClient c(svc.server);
        c.login("/chat", "alice", svc.token("alice"));
        switch (k.kind) {
        case Silence: svc.chat->silenceNext(1); break;
        case Fail: svc.chat->failNext(1, 500, "Scripted"); break;
        case Replace: svc.chat->replaceNextReply(Module::rawPacket(1, 0x3, 0, "", 8)); break;
        case Drop: svc.chat->dropOnNext(1); break;
        }
        c.write(historyPacket(11, 4, "") + historyPacket(12, 4, ""));
        auto p = c.next();
        switch (k.kind) {
        case Silence:
            ASSERT_TRUE(p);
            EXPECT_EQ(ridOf(*p), 12u) << "only the second request is answered";
            break;
        case Fail:
            ASSERT_TRUE(p);
            EXPECT_EQ(typeOf(*p), 2u);
            EXPECT_EQ(ridOf(*p), 11u);
            EXPECT_EQ(find(entries(*p, 16), 2)->value, "Scripted");
            break;
        case Replace:
            // A header claiming 8 bytes, request id set to the request's: the client's problem.
            ASSERT_TRUE(c.fill(16));
            EXPECT_EQ(get32(c.in, 0), 8u);
            EXPECT_EQ(get32(c.in, 12), 11u);
            break;
        case Drop:
            EXPECT_FALSE(p);
            EXPECT_TRUE(c.ended);
            break;
        }
    }
}

TEST(ChatServer, MalformedClientPacketsEndTheSession)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"message shorter than its fixed part", packet(18, 0, 2, std::string(64, '\0'))},
        {"entry running past the packet", historyPacket(2, 1, le32(22 | 6u << 24) + le64(1))},
        {"length below the header", le32(8) + le32(0) + le32(24) + le32(2)},
    };
    TempDir dir;
    Service svc(dir.path);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ChatClient c(svc.server);
        c.login("/chat", "alice", svc.token("alice"));
        c.write(k.bytes);
        EXPECT_FALSE(c.next());
        EXPECT_TRUE(c.ended);
    }
    // Every packet was recorded as it came, the bad ones included.
    EXPECT_EQ(svc.chat->receivedCount(18), 1u);
}


TEST(ChatServer, MutedServerAnswersNothingAndDropAllEndsEverySession)
{
    TempDir dir;
    Service svc(dir.path);
    ChatClient a(svc.server), b(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));

    svc.chat->setSilent(true);
    a.write(pingPacket(1) + historyPacket(2, 4, ""));
    ASSERT_TRUE(svc.chat->waitReceived(24, 1, 5s));
    svc.server.call([] {}); // the I/O thread has handled both packets
    svc.chat->setSilent(false);
    a.write(historyPacket(3, 4, ""));
    auto p = a.next();
    ASSERT_TRUE(p);
    EXPECT_EQ(ridOf(*p), 3u) << "nothing was sent while muted";

    svc.chat->dropAll();
    for (ChatClient* c : {&a, &b}) {
        EXPECT_FALSE(c->next());
        EXPECT_TRUE(c->ended);
    }
    EXPECT_TRUE(svc.chat->waitSessions(svc.id("alice"), 0, 5s));
    EXPECT_TRUE(svc.chat->waitSessions(svc.id("bob"), 0, 5s));
}

TEST(ChatServer, DelayedRepliesKeepTheirOrder)
{
    TempDir dir;
    Service svc(dir.path);
    ChatClient c(svc.server);
    c.login("/chat", "alice", svc.token("alice"));
    svc.chat->setReplyDelay(40);
    c.write(historyPacket(1, 4, "") + pingPacket(1) + historyPacket(2, 4, ""));
    ASSERT_TRUE(svc.chat->waitReceived(24, 2, 5s));
    svc.server.call([] {});
    svc.chat->setReplyDelay(0); // later packets wait behind the delayed ones
    c.write(historyPacket(3, 4, ""));
    std::vector<std::pair<uint32_t, uint32_t>> got; // type, request id
    for (int i = 0; i < 4; ++i) {
        auto p = c.next();
        ASSERT_TRUE(p);
        got.emplace_back(typeOf(*p), ridOf(*p));
    }
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {3, 0}, {1, 2}, {1, 3}}));
}

TEST(ChatServer, ServerPingsAndRawPacketsReachEstablishedSessions)
{
    TempDir dir;
    Service svc(dir.path);
    ChatClient a(svc.server), b(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    const std::string tooShort = Module::rawPacket(14, 0, 0, std::string(40, '\0')); // a RoomJoin of 56 bytes
    svc.chat->sendRaw(svc.id("bob"), tooShort);
    svc.chat->pingAll(1);
    auto ping = a.next();
    ASSERT_TRUE(ping) << "alice gets the ping, not bob's packet";
    EXPECT_EQ(typeOf(*ping), 3u);
    EXPECT_EQ(get32(*ping, 24), 1u);
    auto raw = b.next();
    ASSERT_TRUE(raw);
    EXPECT_EQ(*raw, tooShort);
    // The client's answer (flags 2) is recorded and not answered again.
    a.write(pingPacket(2) + historyPacket(5, 4, ""));
    auto p = a.next();
    ASSERT_TRUE(p);
    EXPECT_EQ(ridOf(*p), 5u);
    EXPECT_EQ(svc.chat->receivedCount(3), 1u);
}

} // namespace
