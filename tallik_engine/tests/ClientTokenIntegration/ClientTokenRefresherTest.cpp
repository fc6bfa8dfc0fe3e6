// The web API's bearer calls against the local service with the chat client's token manager as
// the one refresher: a refused token is refreshed once through "/token", the new tokens land in the
// identity section, and the held calls run again in order; a revoked refresh fails them.
#include "TKE/REST/ClientTokenRefresher.h"

#include "../AppTestUtil/EngineTestUtil.h"
#include "../REST/RestTestUtil.h"

#include "ClientSupport/PlainChatsLists.h"
#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "TestSupport/DevWebApi.h"
#include "TKE/IdentitySection.h"
#include "TKE/REST/ClientAPIRequiest.h"
#include "TKE/REST/DeviceSessions.h"
#include "TKE/REST/Request.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/AConfChatsList.h"
#include "ZAZ/UI/Session/APersona.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

using namespace RestTest;
using namespace TKE::REST;

namespace {

class Persona : public ZAZ::UI::APersona {
public:
    using APersona::APersona;
    // Supplies the plain list from the test support code, bound to this persona's own net client
    // and uid.
    ZAZ::UI::AChatsList* createChatsList() override { return new ClientTest::PlainChatsList(m_netClient.get(), m_uid); }
};

// The main chat client as the C interface's adapter would wire it: its UI queue is the main queue
// and its token hooks end in the refresher.
class Client : public ZAZ::UI::AClient {
public:
    // The refresher is a member built on this client, so it lives exactly as long as the client
    // does. The queue is held by reference and must outlive both.
    Client(ASIO::EventLoop& loop, TKE::UIQueue& queue)
        : AClient(loop, 1, "TEST_1.0.0"), m_queue(queue), refresher(*this)
    {}

    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new Persona(netClient(), uid); }
    ZAZ::UI::AConfChatsList* createConfChatsList(ZAZ::UI::NetClient* nc) override
    {
        return new ClientTest::PlainConfChatsList(nc);
    }
    // Callbacks are queued, not run on the calling thread at once, so they take effect when the
    // test runs the queue.
    void postToUI(Callable fn) override { m_queue.post(std::move(fn)); }
    void onStateChanged(uint32_t) override {}
    void onError(const ZAZ::Error&) override {}
    // The count goes up before the refresher is told, so it is already right if forwarding the
    // event finishes a held call immediately.
    void onAuthTokenUpdated() override
    {
        ++updates;
        refresher.onTokenUpdated();
    }
    void onAuthTokenRevoked() override
    {
        ++revocations;
        refresher.onTokenRevoked();
    }

    TKE::UIQueue& m_queue;
    ClientTokenRefresher refresher;
    int updates = 0;
    int revocations = 0;
};

// The Bearer flag is set in the constructor, so it is in place before send() can be called.
class BearerGet : public ClientAPIRequiest<DeviceSessions> {
public:
    explicit BearerGet(UIDelegate::Ptr d) : ClientAPIRequiest("DeviceSessions", std::move(d)) { flags |= Bearer; }
};

struct ClientTokens : ::testing::Test {
    void SetUp() override
    {
        // The service starts first because the base URL and the client id and secret used below
        // are read from it.
        ASSERT_TRUE(TestSupport::startQuietWebApi(server, module, dir.file("service")));
        env.emplace();
        auto& e = Environment::get();
        e.apiBaseURL = server->baseUrl() + "/api/v4/";
        e.clientId = module->settings().clientId;
        e.clientSecret = module->settings().clientSecret;
        // The client borrows the loop and the queue of env, which therefore has to exist before it
        // and be destroyed after it.
        client = std::make_unique<Client>(env->loop, *env->queue);
        client->init(0);
        // This is the address of a member of the client, so it stays valid only until
        // client.reset() in TearDown.
        e.refresher = &client->refresher;
        tokens = module->issueTokens(module->demoSubscriptionId(), "dev-client-tokens");
        TKE::IdentitySection id;
        // The section is loaded before two of its fields are replaced, so that saving it keeps the
        // values of the others.
        config.loadSection(id);
        id.access_token = tokens.accessToken;
        id.refresh_token = tokens.refreshToken;
        config.saveSection(id, 0);
        Request::postRestartWaiting();
    }
    void TearDown() override
    {
        // The order matters: the client shuts down, the queue then runs what is still waiting
        // while the client exists, and only then is the client destroyed. The environment follows,
        // since the client refers to its loop and queue, and the service goes last.
        if (client) client->shutdown();
        env->queue->runAll();
        client.reset();
        env.reset();
        server->stop();
        module.reset();
        server.reset();
    }
    // Gives the client the access token from SetUp and a refresh token chosen by the test. The
    // chat address is a local placeholder on port 1; what these tests use is apiBase, where the
    // token request goes.
    void connect(const std::string& refreshToken)
    {
        ZAZ::ClientConnectInfo s;
        s.url = "wss://127.0.0.1:1/chat";
        s.accessToken = tokens.accessToken;
        s.refreshToken = refreshToken;
        s.apiBase = server->baseUrl() + "/api/v4/";
        s.clientId = module->settings().clientId;
        s.clientSecret = module->settings().clientSecret;
        s.deviceId = "dev-client-tokens";
        // With the largest 32-bit value as the expiry, the refused call and not the clock is what
        // sets off a refresh.
        s.expiresAt = 0xFFFFFFFF;
        client->connect(s, false);
    }
    size_t logged(const std::string& line)
    {
        auto log = module->requestLog();
        // Whole lines are compared, so the text must give both method and path, as in "POST
        // /api/v4/token".
        return static_cast<size_t>(std::count(log.begin(), log.end(), line));
    }

    TestUtil::TempDir dir;
    TestUtil::MemConfig config;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> module;
    std::optional<Env> env;
    std::unique_ptr<Client> client;
    DevService::WebApi::Module::Tokens tokens;
};

TEST_F(ClientTokens, RefusedTokenRefreshedOnceHeldCallsRerunWithTheNewToken)
{
    connect(tokens.refreshToken);
    // The service refuses one bearer call, which will be that of a, the first one sent.
    module->failNextBearer(1);
    auto ra = env->recorder();
    auto rb = env->recorder();
    auto a = makeRef<BearerGet>(ra);
    auto b = makeRef<BearerGet>(rb);
    a->send("/sessions", "");
    // Waiting for the pending state makes sure that b is sent in the middle of the refresh. Sent
    // earlier or later, it would not show that a call joins a running refresh.
    ASSERT_TRUE(env->pump([&] { return client->isTokenRefreshPending(); }));
    b->send("/sessions", "");
    ASSERT_TRUE(env->pump([&] { return ra->done() && rb->done(); }));
    EXPECT_EQ(ra->completed, 1) << ra->error.description;
    EXPECT_EQ(rb->completed, 1) << rb->error.description;
    EXPECT_EQ(client->updates, 1);
    // Two calls but a single token request: b shared the refresh that a had started.
    EXPECT_EQ(logged("POST /api/v4/token"), 1u);
    TKE::IdentitySection id;
    // Reads the section again to see what the refresh stored. The new pair must match the client's
    // own settings, or the REST calls and the chat client would go on with different tokens.
    config.loadSection(id);
    EXPECT_NE(id.access_token, tokens.accessToken);
    EXPECT_EQ(id.access_token, client->settings().accessToken);
    EXPECT_EQ(id.refresh_token, client->settings().refreshToken);
    EXPECT_GT(id.expires_at, 0u);
}

TEST_F(ClientTokens, RevokedRefreshFailsTheHeldCalls)
{
    // The refresh token was used once already: presenting it again revokes the session.
    auto rotated = module->issueTokens(module->demoSubscriptionId(), "dev-client-tokens");
    (void)rotated;
    connect(tokens.refreshToken);
    // The sessions are revoked after the client was given its refresh token, so it finds out when
    // it tries to use that token.
    module->revokeSessions(module->demoSubscriptionId());
    // The refused call is what makes the client attempt the refresh, which then fails.
    module->failNextBearer(1);
    auto ra = env->recorder();
    auto a = makeRef<BearerGet>(ra);
    a->send("/sessions", "");
    // done() has to become true for a failed call too, since completed stays 0 here.
    ASSERT_TRUE(env->pump([&] { return ra->done(); }));
    EXPECT_EQ(ra->completed, 0);
    EXPECT_EQ(ra->error.type, 4);
    // The held call ends with the HTTP status for unauthorized instead of waiting for a token that
    // won't come.
    EXPECT_EQ(ra->error.code, 401);
    EXPECT_EQ(client->revocations, 1);
}

} // namespace
