// Chat logins refused by the local service while the web API holds the account's tokens: a refusal
// of the credentials (server code 6) refreshes the token once and connects again with it; another
// code (14) refreshes nothing.
#include "ZAZ/UI/Session/AClient.h"

#include "ClientSupport/ClientHarness.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "SSL/SSLEngine.h"
#include "UCP/PKT/Login.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace ClientTest;

namespace {

class LoginRefusalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_tmp.path.empty());
        server = std::make_unique<DevService::Server>(DevService::Server::Options{m_tmp.path});
        DevService::WebApi::Settings api;
        api.printCodes = false;
        api.downloadHost = false;
        web = DevService::WebApi::install(*server, api);
        DevService::Chat::Settings chatSettings;
        chatSettings.announceDemo = false;
        chat = DevService::Chat::install(*server, chatSettings);
        server->start();
        ASSERT_TRUE(SSLEngine::instance()->addTrustedCAFile(server->certs().caCertPath()));
        for (const auto& d : chat->demoUsers())
            if (d.login == "alice") alice = d;
        ASSERT_NE(alice.id, 0u);
    }
    void TearDown() override
    {
        if (client) {
            w.ui.run([&] { client->shutdown(); });
            w.settle();
            w.ui.run([&] { client.reset(); });
        }
        w.io.stop();
        server->stop();
        chat.reset();
        web.reset();
        server.reset();
    }
    void connect()
    {
        auto tokens = web->issueTokens(web->demoSubscriptionId(), "dev-login");
        w.ui.run([&] {
            client = std::make_unique<RecordingClient>(w.io.loop, w.ui, w.clock, 3);
            client->init(alice.id);
            ZAZ::ClientConnectInfo s;
            s.url = "wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
            s.login = alice.login;
            s.token = alice.token;
            s.accessToken = tokens.accessToken;
            s.refreshToken = tokens.refreshToken;
            s.apiBase = server->baseUrl() + "/api/v4/";
            s.clientId = web->settings().clientId;
            s.clientSecret = web->settings().clientSecret;
            s.deviceId = "dev-login";
            s.expiresAt = 0xFFFFFFFF;
            client->connect(s, true);
        });
    }
    size_t tokenPosts()
    {
        auto log = web->requestLog();
        return static_cast<size_t>(std::count(log.begin(), log.end(), std::string("POST /api/v4/token")));
    }

    TempDir m_tmp{"tk-login"};
    World w;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> web;
    std::shared_ptr<DevService::Chat::Module> chat;
    DevService::Chat::Module::Demo alice;
    std::unique_ptr<RecordingClient> client;
};

TEST_F(LoginRefusalTest, RefusedCredentialsRefreshOnceAndConnectAgain)
{
    chat->refuseNextLogins(1, 6);
    connect();
    // No virtual time passes: the second login comes from the token update, not the back-off.
    ASSERT_TRUE(w.ui.waitFor([&] { return client->saw("tokenUpdated"); }));
    ASSERT_TRUE(w.ui.waitFor([&] { return client->saw("ready"); }));
    EXPECT_EQ(tokenPosts(), 1u);
    EXPECT_EQ(chat->receivedCount(UCP::PKT::Login::kType), 2u);
}

TEST_F(LoginRefusalTest, OtherRefusalsRefreshNothing)
{
    chat->refuseNextLogins(1, 14);
    connect();
    ASSERT_TRUE(w.ui.waitFor([&] {
        for (auto& e : client->events())
            if (e.rfind("error ", 0) == 0) return true;
        return false;
    }));
    w.settle();
    bool pending = true;
    w.ui.run([&] { pending = client->isTokenRefreshPending(); });
    EXPECT_FALSE(pending);
    EXPECT_EQ(tokenPosts(), 0u);
}

} // namespace
