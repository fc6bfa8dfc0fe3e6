#pragma once
// Test support of the client model against the local service: a fixture that starts the service
// (chat module, quiet) in a fresh folder with its demo users, and a session start that reconnects
// by itself after a drop. Nothing sleeps: waits are bounded guards.
#include "ClientSupport/DevChatSession.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "TestSupport/DevChat.h"
#include "TestSupport/TempDir.h"
#include "ZAZ/ClientConnectInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace ClientTest {

class DevServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.empty());
        ASSERT_TRUE(TestSupport::startQuietChat(server, chat, m_dir));
        url = "wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
        for (const auto& d : chat->demoUsers()) {
            if (d.login == "alice") alice = d;
            if (d.login == "bob") bob = d;
            if (d.login == "carol") carol = d;
        }
        ASSERT_NE(alice.id, 0u);
        ASSERT_NE(bob.id, 0u);
    }
    // Records the packets the service gets, starts the client of alice and waits until it is ready.
    template <class Client>
    void startAlice(DevChatSession<Client>& s, uint32_t flags = 3, uint32_t options = 0);

    void TearDown() override
    {
        server->stop();
        chat.reset();
        server.reset();
    }

    TestSupport::TempDir m_tmp{"tk-devsvc"};
    std::string m_dir = m_tmp.path;
    std::string url;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    DevService::Chat::Module::Demo alice, bob, carol;
};

// Starts the session's client as DevChatSession::start does, with automatic reconnection, the
// given network flags and the given login value of the connect settings.
template <class Client>
void startReconnecting(DevChatSession<Client>& s, const std::string& url, const DevService::Chat::Module::Demo& user,
                       uint32_t flags = 3, uint32_t options = 0)
{
    s.w.ui.run([&] {
        s.client = std::make_unique<Client>(s.w.io.loop, s.w.ui, s.w.clock, flags);
        s.client->init(user.id);
        ZAZ::ClientConnectInfo login = chatLogin(url, user.login, user.token);
        login.options = options;
        s.client->connect(login, true);
    });
}

template <class Client>
void DevServiceTest::startAlice(DevChatSession<Client>& s, uint32_t flags, uint32_t options)
{
    chat->recordPackets(1 << 22);
    startReconnecting(s, url, alice, flags, options);
    ASSERT_TRUE(s.until([&] { return s.client->saw("ready"); })) << "the client is ready";
}

// How often the client has become ready.
inline size_t readyCount(const RecordingClient& client)
{
    size_t n = 0;
    for (const std::string& e : client.events()) n += e == "ready" ? 1 : 0;
    return n;
}

} // namespace ClientTest
