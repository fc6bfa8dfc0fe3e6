// The access-token manager against the local service's "/token" over TLS, on the virtual clock:
// the expiry window, rotation, a replayed refresh token and a sign-in after the revocation.
#include "ZAZ/UI/Session/AcessTokenManager.h"

#include "ClientSupport/ClientHarness.h"
#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "TestSupport/DevWebApi.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace ClientTest;

namespace {

// Drives a client's token refresh against a local token service while the tests move time by hand.
// Each test issues a token pair on the service, builds settings whose expiry is relative to the
// first check, connects, and advances the virtual clock or requests the refresh itself. Results
// are read from the client's recorded events, its settings and the service's request log. Client
// calls go through the UI queue, and the world is settled afterwards so that posted work has run.
// Service replies arrive in real time, so they are awaited with waitFor and not by advancing the
// clock.
class TokenManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_tmp.path.empty());
        m_dir = m_tmp.path;
        ASSERT_TRUE(TestSupport::startQuietWebApi(server, module, m_dir + "/service"));
        w.ui.run([&] {
            client = std::make_unique<RecordingClient>(w.io.loop, w.ui, w.clock, 1);
            client->init(0);
        });
    }
    // Order matters: shutdown is settled while the client still exists, so tasks already queued
    // for it can finish. The client is then freed on its own UI queue, and the service goes last,
    // after the loop that talks to it has stopped.
    void TearDown() override
    {
        w.ui.run([&] { client->shutdown(); });
        w.settle();
        w.ui.run([&] { client.reset(); });
        w.io.stop();
        server->stop();
        module.reset();
        server.reset();
    }

    // Settings of a signed-in device whose access token has `left` seconds at the first check.
    ZAZ::ClientConnectInfo settings(const DevService::WebApi::Module::Tokens& t, int32_t left)
    {
        ZAZ::ClientConnectInfo s;
        s.url = "wss://127.0.0.1:1/chat";
        s.accessToken = t.accessToken;
        s.refreshToken = t.refreshToken;
        s.apiBase = server->baseUrl() + "/api/v4/";
        s.clientId = module->settings().clientId;
        s.clientSecret = module->settings().clientSecret;
        s.deviceId = "dev-tokens";
        s.deviceName = "Test PC";
        // The first check runs 20 s after connecting, so those seconds are added on top. With left
        // = 43199 the expiry is wallBase + 43219, and at wallBase + 20 exactly 43199 s remain.
        s.expiresAt = w.clock->wallBase + 20 + static_cast<uint32_t>(left);
        return s;
    }
    void connect(const ZAZ::ClientConnectInfo& s)
    {
        w.ui.run([&] { client->connect(s, false); });
        w.settle();
    }
    // The first check (20 s) and the delayed send (10 s later).
    void passFirstCheck() { w.advance(30000, 1000); }

    TempDir m_tmp{"tk-tokens"};
    World w;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> module;
    std::unique_ptr<RecordingClient> client;
    std::string m_dir;
};

TEST_F(TokenManagerTest, RefreshesInsideTheWindowOnly)
{
    auto t = module->issueTokens(module->demoSubscriptionId(), "dev-tokens");
    // 43200 s is the boundary itself and must not refresh; the replay test below uses 43199 s,
    // which must.
    connect(settings(t, 43200));
    passFirstCheck();
    EXPECT_FALSE(client->saw("refreshRequested")) << "43200 s left is outside the window";

    w.ui.run([&] { client->disconnect(); });
    w.settle();
}

TEST_F(TokenManagerTest, ClosingDuringTheDelayedSendLogsTheDroppedRefresh)
{
    TestSupport::LogCapture log;
    auto t = module->issueTokens(module->demoSubscriptionId(), "dev-tokens");
    connect(settings(t, 0));
    // Stops at the check and short of the send due at 30 s, so the shutdown below meets a refresh
    // that is still waiting. TearDown shuts the client down again, so shutdown has to tolerate a
    // second call.
    w.advance(20000, 1000);
    ASSERT_TRUE(w.ui.waitFor([&] { return client->saw("refreshRequested"); }))
        << "the first check starts the refresh; its send waits 10 s";
    w.ui.run([&] { client->shutdown(); });
    w.settle();
    EXPECT_EQ(log.count(Log::PNC, "ZAZ::UI ignore response for not alive access token manager"), 1u);
    auto requests = module->requestLog();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), std::string("POST /api/v4/token")), 0);
}

TEST_F(TokenManagerTest, PlainTextTokenAddressIsRefused)
{
    auto t = module->issueTokens(module->demoSubscriptionId(), "dev-tokens");
    ZAZ::ClientConnectInfo s = settings(t, 0);
    std::string address = s.apiBase;
    // Keeps everything from "://" on, so host, port and path stay the same and just the scheme
    // changes.
    s.apiBase = "http" + address.substr(address.find("://"));
    connect(s);
    passFirstCheck();
    // Another 30 s past the planned send, so a late attempt would show up too.
    w.advance(30000, 1000);
    auto log = module->requestLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("POST /api/v4/token")), 0)
        << "the refresh token never travels in the clear";
    EXPECT_FALSE(client->saw("tokenUpdated"));
    w.ui.run([&] { client->disconnect(); });
    w.settle();
}

TEST_F(TokenManagerTest, NewTokensReachTheClientAndReplayRevokes)
{
    auto t = module->issueTokens(module->demoSubscriptionId(), "dev-tokens");
    connect(settings(t, 43199));
    passFirstCheck();
    ASSERT_TRUE(w.ui.waitFor([&] { return client->saw("tokenUpdated"); }));
    EXPECT_TRUE(client->saw("refreshRequested"));
    std::string access, refresh;
    w.ui.run([&] {
        access = client->settings().accessToken;
        refresh = client->settings().refreshToken;
        EXPECT_FALSE(client->isTokenRefreshPending());
    });
    EXPECT_NE(access, t.accessToken);
    EXPECT_NE(refresh, t.refreshToken);
    // rfind with position 0 can match at the start alone, which makes this a prefix test.
    EXPECT_EQ(refresh.rfind("rt_", 0), 0u);

    // A second client that still holds the first refresh token replays it: revoked, once.
    World w2;
    std::unique_ptr<RecordingClient> other;
    w2.ui.run([&] {
        other = std::make_unique<RecordingClient>(w2.io.loop, w2.ui, w2.clock, 1);
        other->init(0);
        ZAZ::ClientConnectInfo s = settings(t, 43199);
        // The second world has its own clock starting at zero, so the expiry is tied to that clock
        // and not to the fixture's.
        s.expiresAt = w2.clock->wallBase + 20 + 43199;
        other->connect(s, true);
    });
    w2.settle();
    w2.advance(30000, 1000);
    ASSERT_TRUE(w2.ui.waitFor([&] { return other->saw("tokenRevoked"); }));
    // Twenty more virtual minutes in one-minute steps give a repeated refresh time to report a
    // second revocation.
    w2.advance(1200000, 60000);
    size_t revoked = 0;
    for (auto& e : other->events()) revoked += e == "tokenRevoked" ? 1 : 0;
    EXPECT_EQ(revoked, 1u);
    // Starts as true so that the check fails if the queued read never runs.
    bool reconnecting = true;
    w2.ui.run([&] { reconnecting = other->autoReconnect(); });
    EXPECT_FALSE(reconnecting);

    // Signing in again gives fresh tokens: the same client refreshes with them.
    auto fresh = module->issueTokens(module->demoSubscriptionId(), "dev-tokens-2");
    w2.ui.run([&] {
        ZAZ::ClientConnectInfo s = settings(fresh, 0);
        // By now this clock has moved 30 s + 1200 s, so the expiry is wallBase + 1250, which
        // leaves 0 s at the check 20 s after the new connect. The value from settings(), wallBase
        // + 20, would already be long past.
        s.expiresAt = w2.clock->wallBase + static_cast<uint32_t>(w2.clock->nowMs() / 1000) + 20;
        other->connect(s, false);
    });
    w2.settle();
    w2.advance(30000, 1000);
    EXPECT_TRUE(w2.ui.waitFor([&] { return other->saw("tokenUpdated"); }));
    // This client and world are local to the test, so TearDown does not cover them and the same
    // shutdown order is repeated here.
    w2.ui.run([&] { other->shutdown(); });
    w2.settle();
    w2.ui.run([&] { other.reset(); });
    w2.io.stop();
}

// Tokens issued outside a refresh (a number change) replace the held pair: the next refresh sends
// the new refresh token, so the session is not taken for a replay and revoked.
TEST_F(TokenManagerTest, ReplacedTokensAreTheOnesTheNextRefreshSends)
{
    auto t = module->issueTokens(module->demoSubscriptionId(), "dev-tokens");
    // The clock is never advanced in this test, so the timed check stays out of it and the refresh
    // comes from the explicit request below.
    connect(settings(t, 86400));
    // The service now holds a new pair for the same session while the client still has the old
    // one.
    auto changed = module->reissueTokens(t.sessionId);
    ASSERT_FALSE(changed.refreshToken.empty());
    w.ui.run([&] { client->replaceAccessTokens(changed.accessToken, changed.refreshToken, 3600); });
    w.settle();
    ASSERT_TRUE(w.ui.waitFor([&] { return client->saw("tokenUpdated"); }));
    std::string held;
    w.ui.run([&] { held = client->settings().refreshToken; });
    EXPECT_EQ(held, changed.refreshToken);

    w.ui.run([&] { client->requestAccessTokenRefresh(); });
    w.settle();
    ASSERT_TRUE(w.ui.waitFor([&] {
        size_t updated = 0;
        for (auto& e : client->events()) updated += e == "tokenUpdated" ? 1 : 0;
        // The replacement already recorded one tokenUpdated, so the refresh is proved by a second.
        // A revocation also ends the wait, so that failure shows at once instead of after the 20 s
        // guard.
        return updated >= 2 || client->saw("tokenRevoked");
    }));
    EXPECT_FALSE(client->saw("tokenRevoked")) << "the old refresh token was sent";
    std::string refreshed;
    w.ui.run([&] { refreshed = client->settings().refreshToken; });
    EXPECT_NE(refreshed, changed.refreshToken);
    EXPECT_EQ(refreshed.rfind("rt_", 0), 0u);
    auto sessions = module->deviceSessions(module->demoSubscriptionId());
    auto it = std::find_if(sessions.begin(), sessions.end(), [&](auto& s) { return s.id == t.sessionId; });
    ASSERT_NE(it, sessions.end());
    // The service's own view: the session that got the first pair survived both the replacement
    // and the refresh.
    EXPECT_EQ(it->state, "active");
    w.ui.run([&] { client->disconnect(); });
    w.settle();
}

} // namespace
