// The chat server's limits: sessions that stay quiet, clients that do not read, and the packet
// record that tests may turn on.
#include "ChatTestSupport.h"

namespace {

using namespace ChatTest;

DevService::Chat::Settings smallLimits(uint32_t loginTimeoutMs = 30000)
{
    DevService::Chat::Settings s;
    s.loginTimeoutMs = loginTimeoutMs;
    s.maxQueueBytes = 256 * 1024;
    return s;
}

struct ChatLimits : ::testing::Test {
    TempDir dir;
    Service svc{dir.path, smallLimits()};
};

struct ChatLoginLimit : ::testing::Test {
    TempDir dir;
    Service svc{dir.path, smallLimits(500)};
};

// True when the server ends the connection (nothing is read meanwhile but what it sends).
bool ends(ChatClient& c)
{
    while (c.next(10s)) {}
    return c.ended;
}

TEST_F(ChatLoginLimit, AnUpgradedConnectionThatDoesNotLogInIsDropped)
{
    ChatClient quiet(svc.server);
    ASSERT_NE(quiet.upgrade("/chat").find(" 101 "), std::string::npos);
    EXPECT_TRUE(ends(quiet));

    // A refused login counts as none.
    ChatClient refused(svc.server);
    ASSERT_NE(refused.upgrade("/chat").find(" 101 "), std::string::npos);
    refused.write(loginPacket(1, "alice", "wrong"));
    auto err = refused.next();
    ASSERT_TRUE(err);
    EXPECT_EQ(typeOf(*err), 2u);
    EXPECT_TRUE(ends(refused));
}

TEST_F(ChatLimits, ASessionSilentForItsAnnouncedTimeOutIsDropped)
{
    svc.chat->setConnectionTimeout(1);
    ChatClient c(svc.server);
    const std::string ok = c.login("/chat", "alice", svc.token("alice"));
    const auto es = entries(ok, 16);
    const auto* timeout = find(es, 29);
    ASSERT_TRUE(timeout);
    EXPECT_EQ(timeout->num(), 1u);
    // The announced time-out rules now: a ping keeps the session a while longer.
    c.write(pingPacket(0));
    ASSERT_TRUE(svc.chat->waitReceived(3, 1, 5s));
    EXPECT_EQ(svc.chat->sessionCount(svc.id("alice")), 1u);
    EXPECT_TRUE(ends(c));
    EXPECT_TRUE(svc.chat->waitSessions(svc.id("alice"), 0, 5s));
}

TEST_F(ChatLimits, AClientThatDoesNotReadIsDroppedOnceItsQueuePassesTheLimit)
{
    ChatClient reader(svc.server), stuck(svc.server);
    reader.login("/chat", "bob", svc.token("bob"));
    stuck.login("/chat", "alice", svc.token("alice"));
    ASSERT_EQ(svc.chat->sessionCount(svc.id("alice")), 1u);
    // Far more than the socket buffers and the queue limit hold together.
    const std::string big = Module::rawPacket(27, 0, 0, std::string(64 * 1024, 'x'));
    for (int i = 0; i < 400; ++i) svc.chat->sendRaw(svc.id("alice"), big);
    EXPECT_TRUE(svc.chat->waitSessions(svc.id("alice"), 0, 10s));
    // Others are served as before.
    svc.chat->sendRaw(svc.id("bob"), big);
    auto got = reader.next();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->size(), big.size());
}

TEST_F(ChatLimits, ThePacketRecordIsOffUnlessTurnedOnAndKeepsTheNewestWithinItsBytes)
{
    ChatClient c(svc.server);
    c.login("/chat", "alice", svc.token("alice"));
    c.write(pingPacket(0));
    ASSERT_TRUE(svc.chat->waitReceived(3, 1, 5s));
    EXPECT_EQ(svc.chat->receivedCount(5), 1u); // counted, not kept
    EXPECT_TRUE(svc.chat->received().empty());

    const size_t ping = pingPacket(0).size();
    svc.chat->recordPackets(2 * ping + ping / 2);
    for (int i = 0; i < 4; ++i) c.write(pingPacket(0));
    ASSERT_TRUE(svc.chat->waitReceived(3, 5, 5s));
    const auto kept = svc.chat->received();
    EXPECT_EQ(kept.size(), 2u);
    for (const auto& r : kept) EXPECT_EQ(r.bytes, pingPacket(0));
    svc.chat->recordPackets(0);
    EXPECT_TRUE(svc.chat->received().empty());
}

} // namespace
