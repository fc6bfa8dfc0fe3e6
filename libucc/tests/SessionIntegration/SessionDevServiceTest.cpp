// The chat session against the local service over TLS on loopback: login, refusal, keep-alive and
// the loss of a silent server.
#include "ZAZ/Client.h"
#include "TestSupport/DevChat.h"
#include "TestSupport/TempDir.h"

#include "Session/SessionFixture.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "SSL/SSLEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <stdlib.h>

using namespace SessionTest;

namespace {

class DevServiceSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(TestSupport::startQuietChat(server, chat, dir));
        ASSERT_FALSE(chat->demoUsers().empty());
        user = chat->demoUsers().front();
        client = makeRef<ZAZ::Client>(loop, new RecordingListener(events), std::string("TEST_1.0.0"));
        impl = client->impl();
    }
    void TearDown() override
    {
        if (client) {
            client->disconnect();
            pumpUntil(
                loop, [&] { return impl->state() == ZAZ::Disconnected; }, std::chrono::milliseconds(3000));
            client.reset();
            drain(loop);
        }
        if (server) server->stop();
        chat.reset();
        server.reset();
    }

    ZAZ::ClientConnectInfo info(const std::string& token, const char* scheme = "wss") const
    {
        ZAZ::ClientConnectInfo i;
        i.url = std::string(scheme) + "://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
        i.login = user.login;
        i.token = token;
        return i;
    }
    std::vector<std::string> states() const
    {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.rfind("state:", 0) == 0) out.push_back(e);
        return out;
    }
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }

    LogCapture log;
    ASIO::EventLoop loop{false};
    TestSupport::TempDir tmp{"ucc-session"};
    std::string dir = tmp.path;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    DevService::Chat::Module::Demo user;
    std::vector<std::string> events;
    RefObj::Ptr<ZAZ::Client> client;
    ZAZ::ClientImpl* impl = nullptr;
};

TEST_F(DevServiceSession, LoginEstablishesTheSessionOverTls)
{
    // The scheme is compared without case; both give TLS checked against the host.
    for (const char* scheme : {"wss", "WSS"}) {
        events.clear();
        chat->clearReceived();
        client->connect(info(user.token, scheme));
        ASSERT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Established || has("state:0"); }));
        ASSERT_EQ(impl->state(), ZAZ::Established) << scheme << ::testing::PrintToString(events);
        // The service answers the login twice: a first part, then the final one.
        EXPECT_EQ(states(), (std::vector<std::string>{"state:1", "state:3", "state:4", "state:5"})) << scheme;
        EXPECT_EQ(client->myUID(), user.id);
        // The presence follows the login.
        EXPECT_TRUE(chat->waitReceived(6, 1, std::chrono::milliseconds(3000)));
        client->disconnect();
        ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); }));
        EXPECT_TRUE(chat->waitReceived(8, 1, std::chrono::milliseconds(3000))); // the Bye
    }
    EXPECT_EQ(log.countContaining("WS handshake completed, start ZAZ protocol"), 2u);
    for (const std::string& t : log.texts()) EXPECT_EQ(t.find(user.token), std::string::npos) << t;
}

TEST_F(DevServiceSession, RefusedLoginReportsAuthenticationFailedAndSaysBye)
{
    chat->refuseNextLogins(1);
    client->connect(info(user.token));
    ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); }));
    EXPECT_EQ(states(), (std::vector<std::string>{"state:1", "state:3", "state:0"}));
    const auto err =
        std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("error:", 0) == 0; });
    ASSERT_NE(err, events.end());
    EXPECT_EQ(err->rfind("error:2:Authentication failed.:", 0), 0u) << *err;
    EXPECT_TRUE(chat->waitReceived(8, 1, std::chrono::milliseconds(3000))); // the Bye
}

TEST_F(DevServiceSession, ShortTimeoutPingsThenASilentServerIsLost)
{
    chat->setConnectionTimeout(1); // key 29 = 1 s: a Ping every 250 ms
    client->connect(info(user.token));
    ASSERT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Established || has("state:0"); }));
    ASSERT_EQ(impl->state(), ZAZ::Established) << ::testing::PrintToString(events);
    // Answered Pings keep the session past its time-out.
    ASSERT_TRUE(pumpUntil(loop, [&] { return chat->receivedCount(3) >= 6; }));
    EXPECT_EQ(impl->state(), ZAZ::Established);
    chat->setReplyDelay(60000);
    ASSERT_TRUE(pumpUntil(loop, [&] { return has("state:0"); }));
    const std::vector<std::string> tail(events.end() - 2, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"error:3:Connection with chat server lost.:138:IO Timeout", "state:0"}));
}

} // namespace
