// The session reads the login's storage group from the local service: the storage's base with
// its real port, the user's container and a new Bearer per login, never logged.
#include "Session/SessionFixture.h"
#include "TestSupport/DevChat.h"
#include "TestSupport/TempDir.h"
#include "ZAZ/Client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <stdlib.h>

using namespace SessionTest;

namespace {

class StorageListener : public RecordingListener {
public:
    // The listener keeps a reference to the caller's optional, not a copy, so that optional must
    // outlive the client that calls the listener.
    StorageListener(std::vector<std::string>& events, std::optional<ZAZ::StorageConfig>& config)
        : RecordingListener(events), m_config(config)
    {}
    void zazStorageInfo(const ZAZ::StorageConfig& c) override { m_config = c; }

private:
    std::optional<ZAZ::StorageConfig>& m_config;
};

class StorageLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(TestSupport::startQuietChat(server, chat, dir, nullptr, &storage));
    }
    void TearDown() override
    {
        // The server stops first, while the storage and chat modules are still held by the
        // fixture.
        server->stop();
        storage.reset();
        chat.reset();
        server.reset();
    }

    // One login of the demo user; the storage group it announced.
    std::optional<ZAZ::StorageConfig> login(const DevService::Chat::Module::Demo& user)
    {
        // Both locals are written through the listener, so they are declared before the client,
        // and the client is released and the loop drained before the function returns.
        std::vector<std::string> events;
        std::optional<ZAZ::StorageConfig> config;
        auto client = makeRef<ZAZ::Client>(loop, new StorageListener(events, config), std::string("TEST_1.0.0"));
        ZAZ::ClientImpl* impl = client->impl();
        ZAZ::ClientConnectInfo i;
        i.url = "wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
        i.login = user.login;
        i.token = user.token;
        client->connect(i);
        // ASSERT macros need a void function, so a failed wait is only recorded here; the result
        // then stays empty if no storage info came, which the test's own ASSERT catches.
        EXPECT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Established; }));
        client->disconnect();
        EXPECT_TRUE(pumpUntil(loop, [&] { return impl->state() == ZAZ::Disconnected; }));
        client.reset();
        drain(loop);
        return config;
    }

    LogCapture log;
    ASIO::EventLoop loop{false};
    // Must stay above dir, which is initialised from tmp.path; members are built in declaration
    // order.
    TestSupport::TempDir tmp{"ucc-storage"};
    std::string dir = tmp.path;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    std::shared_ptr<DevService::Storage::Module> storage;
};

TEST_F(StorageLogin, EachLoginCarriesTheUsersContainerAndANewBearer)
{
    const auto& demo = chat->demoUsers();
    ASSERT_GE(demo.size(), 2u);
    // The declarators run left to right: two logins of one user, then one of another, which
    // separates what belongs to the user from what belongs to the login.
    const auto first = login(demo[0]), second = login(demo[0]), other = login(demo[1]);
    ASSERT_TRUE(first && second && other);
    EXPECT_EQ(first->first, storage->baseUrl());
    EXPECT_EQ(first->second, second->second) << "one container per user";
    EXPECT_NE(first->second, other->second);
    EXPECT_EQ(first->constant, 2u) << "Bearer authorisation";
    EXPECT_EQ(first->third.size(), 64u);
    EXPECT_NE(first->third, second->third);
    EXPECT_EQ(first->lifetime, 31536000u);
    // Searches each captured text for both Bearers of the first user.
    for (const std::string& t : log.texts())
        for (const auto* c : {&*first, &*second}) EXPECT_EQ(t.find(c->third), std::string::npos) << t;
}

} // namespace
