// The chat server's session-ready announcement, roster groups, group info, resolve answers and
// presence forwarding, over a real loopback TLS connection with hand-written packet bytes.
#include "ChatTestSupport.h"
#include "DevService/WebApi/Module.h"

#include <algorithm>

namespace {

using namespace ChatTest;
using namespace std::chrono_literals;

// ObjectInfo (36): kind, command, object id, then zeros.
std::string objectInfo(uint32_t rid, uint16_t kind, uint16_t command, uint64_t id)
{
    return packet(36, 0, rid, std::string(reinterpret_cast<const char*>(&kind), 2) +
                                  std::string(reinterpret_cast<const char*>(&command), 2) + le32(0) + le64(id) +
                                  le64(0) + le64(0));
}

// ClientStatus (6): 28-byte fixed part, priority at 16, type at 20, then the name and text.
std::string clientStatus(uint32_t priority, uint32_t type, const std::string& name)
{
    Body b;
    b.zeros(16).raw(le32(priority)).raw(le32(type)).raw(le32(0)).str(3, name).str(2, "");
    return packet(6, 0, 0, b.b);
}

// The next packet of a type, skipping others.
std::optional<std::string> nextOf(ChatClient& c, uint32_t type)
{
    for (int i = 0; i < 20; ++i) {
        auto p = c.next();
        if (!p) return std::nullopt;
        if (typeOf(*p) == type) return p;
    }
    return std::nullopt;
}

} // namespace

TEST(ChatRoster, SessionReadyFollowsTheFinalLoginOk)
{
    TempDir dir;
    Service svc(dir.path, true);
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    auto ready = a.next();
    ASSERT_TRUE(ready);
    EXPECT_EQ(typeOf(*ready), 36u);
    EXPECT_EQ(get32(*ready, 16), 2u | 5u << 16) << "kind 2, command 5";
    EXPECT_EQ(get32(*ready, 4) >> 24, 0u) << "channel 0";
}

TEST(ChatRoster, RosterItemsThenFinalOkAndGroupInfo)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob");
    svc.chat->addRosterGroup(7, alice, "Team", {alice, bob});
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    a.write(objectInfo(5, 6, 1, 0));
    auto items = a.next();
    ASSERT_TRUE(items);
    EXPECT_EQ(typeOf(*items), 10u);
    EXPECT_EQ(ridOf(*items), 5u);
    EXPECT_EQ(flagsOf(*items) & 2u, 0u) << "not final";
    auto es = entries(*items, 16);
    EXPECT_EQ(find(es, 76)->num(), 7u);
    bool hasBob = false;
    for (const Entry& e : es) hasBob = hasBob || (e.id() == 4 && e.num() == bob);
    EXPECT_TRUE(hasBob);
    auto ok = a.next();
    ASSERT_TRUE(ok);
    EXPECT_EQ(typeOf(*ok), 1u);
    EXPECT_EQ(flagsOf(*ok) & 2u, 2u) << "final";

    a.write(objectInfo(6, 5, 1, 7));
    auto info = a.next();
    ASSERT_TRUE(info);
    EXPECT_EQ(typeOf(*info), 1u);
    auto ie = entries(*info, 16);
    EXPECT_EQ(find(ie, 83)->num(), alice);
    EXPECT_TRUE(std::any_of(ie.begin(), ie.end(), [](const Entry& e) { return e.key == 93; })) << "record group";
    EXPECT_EQ(find(ie, 8)->value, "Team");

    svc.chat->refuseGroupInfo(1);
    a.write(objectInfo(7, 5, 1, 7));
    auto refused = a.next();
    ASSERT_TRUE(refused);
    EXPECT_EQ(typeOf(*refused), 2u);

    // A member added later is pushed to the group's sessions.
    svc.chat->addRosterMember(7, svc.id("carol"));
    auto pushed = nextOf(a, 10);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(ridOf(*pushed), 0u);
}

TEST(ChatRoster, ResolveAnswersOneGroupPerIdAndHidesWhenAsked)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t bob = svc.id("bob");
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    Body r;
    r.zeros(32).u64(65, bob).u64(65, 999999);
    a.write(packet(26, 0, 9, r.b));
    auto ok = a.next();
    ASSERT_TRUE(ok);
    EXPECT_EQ(typeOf(*ok), 1u);
    auto es = entries(*ok, 16);
    ASSERT_GE(es.size(), 4u);
    EXPECT_EQ(es[0].id(), 65u);
    EXPECT_EQ(es[0].num(), bob);
    EXPECT_EQ(find(es, 3)->value, "Bob Demo");
    // The unknown id comes alone, closed.
    EXPECT_EQ(es[es.size() - 2].num(), 999999u);
    EXPECT_EQ(es.back().key, 0u);

    svc.chat->hideFromResolve(bob);
    a.write(packet(26, 0, 10, r.b));
    auto hidden = a.next();
    ASSERT_TRUE(hidden);
    for (const Entry& e : entries(*hidden, 16)) EXPECT_FALSE(e.id() == 65 && e.num() == bob);
}

TEST(ChatRoster, PresenceReachesRosterPeersPerSessionAndEndsWithClientOff)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob");
    svc.chat->addRosterGroup(7, alice, "Team", {alice, bob});
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    {
        ChatClient b1(svc.server), b2(svc.server);
        b1.login("/chat", "bob", svc.token("bob"));
        b2.login("/chat", "bob", svc.token("bob"));
        b1.write(clientStatus(30, 3, "away"));
        b2.write(clientStatus(90, 5, "dnd"));
        auto s1 = nextOf(a, 6), s2 = nextOf(a, 6);
        ASSERT_TRUE(s1 && s2);
        EXPECT_EQ(get64(*s1, 16), bob);
        EXPECT_EQ(get32(*s1, 36), 3u);
        EXPECT_EQ(get32(*s2, 36), 5u);
        EXPECT_NE(get32(*s1, 28), get32(*s2, 28)) << "one location per session";
        b2.write(packet(8, 0, 0, ""));
        auto off = nextOf(a, 7);
        ASSERT_TRUE(off);
        EXPECT_EQ(get64(*off, 16), bob);
        EXPECT_EQ(get32(*off, 28), get32(*s2, 28));
    }
    // A session that logs in later gets the statuses with its roster.
    ChatClient late(svc.server);
    late.login("/chat", "alice", svc.token("alice"));
    late.write(objectInfo(5, 6, 1, 0));
    EXPECT_TRUE(nextOf(late, 1));
}

TEST(ChatEvents, SyncReplaysEventsAfterTheStampThenOkWithTheNewOne)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    svc.chat->addEvent(alice, 104, Body().u64(65, 5).b);
    svc.chat->addEvent(alice, 107, "");
    svc.chat->addEvent(svc.id("bob"), 106, "");
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    Body sync;
    sync.raw(le32(1)).zeros(4).raw(le64(0)).zeros(16);
    a.write(packet(44, 0, 3, sync.b));
    auto e1 = a.next(), e2 = a.next(), ok = a.next();
    ASSERT_TRUE(e1 && e2 && ok);
    EXPECT_EQ(typeOf(*e1), 44u);
    EXPECT_EQ(get32(*e1, 16), 104u);
    EXPECT_EQ(ridOf(*e1), 3u);
    EXPECT_EQ(find(entries(*e1, 48), 65)->num(), 5u);
    EXPECT_EQ(get32(*e2, 16), 107u);
    EXPECT_EQ(typeOf(*ok), 1u);
    const uint64_t stamp = find(entries(*ok, 16), 11)->num();
    EXPECT_EQ(stamp, get64(*e2, 24));

    // From that stamp on nothing is left but the Ok.
    Body again;
    again.raw(le32(1)).zeros(4).raw(le64(stamp)).zeros(16);
    a.write(packet(44, 0, 4, again.b));
    auto only = a.next();
    ASSERT_TRUE(only);
    EXPECT_EQ(typeOf(*only), 1u);

    svc.chat->addEvent(alice, 106, Body().u64(13, 2).b, true);
    auto pushed = a.next();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(get32(*pushed, 16), 106u);
    EXPECT_EQ(ridOf(*pushed), 0u);
}

TEST(ChatSubChannels, SecondIdentityAnswersOnItsChannelAndIsReleased)
{
    TempDir dir;
    Service svc(dir.path, true);
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob");
    svc.chat->addRosterGroup(9, bob, "Bob's", {bob});
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    ASSERT_TRUE(nextOf(a, 36)); // session ready on channel 0
    svc.chat->assignSubChannel(alice, 3, bob, "tok");
    auto assign = nextOf(a, 37);
    ASSERT_TRUE(assign);
    EXPECT_EQ(static_cast<uint8_t>((*assign)[16]), 3u);
    EXPECT_EQ(static_cast<uint8_t>((*assign)[17]), 1u);
    EXPECT_EQ(get64(*assign, 20), bob);
    EXPECT_EQ(find(entries(*assign, 44), 106)->value, "tok");
    auto ready = nextOf(a, 36);
    ASSERT_TRUE(ready);
    EXPECT_EQ(get32(*ready, 4) >> 24, 3u);

    std::string roster = objectInfo(8, 6, 1, 0);
    roster[7] = 3;
    a.write(roster);
    auto items = a.next();
    ASSERT_TRUE(items);
    EXPECT_EQ(typeOf(*items), 10u);
    EXPECT_EQ(get32(*items, 4) >> 24, 3u);
    EXPECT_EQ(find(entries(*items, 16), 76)->num(), 9u) << "the roster of the channel's identity";

    svc.chat->releaseSubChannel(alice, 3);
    auto release = nextOf(a, 37);
    ASSERT_TRUE(release);
    EXPECT_EQ(static_cast<uint8_t>((*release)[17]), 2u);
}

TEST(ChatProfiles, SubscribersGetProfilePushesUntilTheyUnsubscribe)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t bob = svc.id("bob");
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    a.write(objectInfo(0, 1, 2, bob));
    auto first = nextOf(a, 36);
    ASSERT_TRUE(first);
    EXPECT_EQ(get32(*first, 16), 1u | 3u << 16);
    svc.chat->pushProfile(bob);
    auto pushed = nextOf(a, 36);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(get64(*pushed, 24), bob);
    EXPECT_EQ(find(entries(*pushed, 48), 3)->value, "Bob Demo");
    a.write(objectInfo(11, 1, 4, bob));
    auto ok = a.next();
    ASSERT_TRUE(ok);
    EXPECT_EQ(typeOf(*ok), 1u);
    svc.chat->pushProfile(bob);
    a.write(pingPacket(1));
    auto after = a.next();
    ASSERT_TRUE(after);
    EXPECT_EQ(typeOf(*after), 3u) << "no profile after unsubscribing, only the ping answer";
}

TEST(ChatLogin, SubscriptionIdWithTheWebSocketTokenOfAnActiveSession)
{
    TempDir dir;
    DevService::Server server({dir.path});
    DevService::Chat::Settings cs;
    cs.announceDemo = false;
    cs.sessionReady = false;
    auto chat = DevService::Chat::install(server, cs);
    auto web = DevService::WebApi::install(server);
    server.start();
    const int64_t sub = web->demoSubscriptionId();
    const auto tokens = web->issueTokens(sub);
    ChatClient a(server);
    const std::string ok = a.login("/chat", std::to_string(sub), tokens.wsToken);
    EXPECT_EQ(typeOf(ok), 1u);
    EXPECT_NE(find(entries(ok, 16), 4)->num(), 0u) << "the subscription's chat user";
    ChatClient b(server);
    ASSERT_NE(b.upgrade("/chat").find(" 101 "), std::string::npos);
    b.write(loginPacket(1, std::to_string(sub), "wrong"));
    auto refused = b.next();
    ASSERT_TRUE(refused);
    EXPECT_EQ(typeOf(*refused), 2u);
    server.stop();
}
