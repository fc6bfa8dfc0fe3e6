#pragma once
// Two demo users of the local service over TLS, alice and bob, each with a client of its own in this
// process (own loop, virtual clock and UI queue); the service records what it receives and, when
// asked, runs its file storage too.
#include "ClientSupport/ResolvedChat.h"
#include "ClientSupport/DevChatSession.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "TestSupport/DevChat.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/Client.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ClientTest {

// Client: the client class of both sessions (a RecordingClient or one derived from it).
template <class Client = RecordingClient>
class ChatPairFixtureOf : public ::testing::Test {
protected:
    using Session = DevChatSession<Client>;
    using Demo = DevService::Chat::Module::Demo;

    static constexpr uint32_t kChatLaunch = 12;
    static constexpr uint32_t kChatMessage = 18;
    static constexpr uint32_t kNotify = 19;
    static constexpr auto kWait = std::chrono::seconds(10);

    void SetUp() override
    {
        ASSERT_FALSE(dir.path.empty());
        ASSERT_TRUE(TestSupport::startQuietChat(server, chat, dir.path, nullptr, withStorage ? &storage : nullptr));
        for (const auto& d : chat->demoUsers()) {
            if (d.login == "alice") alice = d;
            if (d.login == "bob") bob = d;
        }
        ASSERT_NE(alice.id, 0u);
        ASSERT_NE(bob.id, 0u);
        chat->recordPackets(1 << 22);
        connect(a, alice);
        if (withBob) connect(b, bob);
    }
    void TearDown() override
    {
        a.stop();
        b.stop();
        if (server) server->stop();
        // The storage's listener closes its acceptor on the server's I/O context: both modules go
        // before the server.
        chat.reset();
        storage.reset();
        server.reset();
    }

    void connect(Session& s, const Demo& user)
    {
        s.start("wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path, user);
        ASSERT_TRUE(s.until([&] { return s.client->saw("ready"); })) << user.login << " is not ready";
    }

    // The private chat of self with peer in s's list, its chat info resolved on the network side and
    // applied to the list. The service knows a private chat once it was launched: with launch, the
    // session launches it first (and holds it loaded); else the peer must have launched it.
    ZAZ::UI::AChat* privateChat(Session& s, const Demo& self, const Demo& peer, bool launch = true)
    {
        const UCP::ChatID id = DevService::Chat::Module::privateChatId(self.id, peer.id);
        const size_t launches = chat->receivedCount(kChatLaunch);
        if (launch) {
            s.w.io.run([&] { s.client->netClient()->session()->loadChat(0, id, 0); });
            EXPECT_TRUE(chat->waitReceived(kChatLaunch, launches + 1, kWait));
        }
        ZAZ::UI::AChat* c = nullptr;
        s.w.ui.run([&] { c = s.client->mainPersona()->chatsList()->privateChat(peer.id); });
        if (!c) return nullptr;
        ClientTest::applyResolvedInfo(s, c);
        return c;
    }

    // Packets of that type the service received from the user, in arrival order.
    std::vector<DevService::Chat::Received> receivedFrom(uint32_t type, uint64_t userId) const
    {
        std::vector<DevService::Chat::Received> out;
        for (auto& r : chat->received())
            if (r.type == type && r.userId == userId) out.push_back(r);
        return out;
    }
    size_t countFrom(uint32_t type, uint64_t userId, const std::string& piece = {}) const
    {
        size_t n = 0;
        for (auto& r : receivedFrom(type, userId)) n += r.bytes.find(piece) != std::string::npos ? 1 : 0;
        return n;
    }
    // The texts of the chat's history, oldest first (UI thread).
    static std::vector<std::string> texts(const ZAZ::UI::AChat& c)
    {
        std::vector<std::string> out;
        for (const ZAZ::UI::AMessage* m = c.messages().firstMessage(); m; m = m->next) out.push_back(m->text);
        return out;
    }
    static size_t pendingCount(const ZAZ::UI::AChat& c)
    {
        size_t n = 0;
        for (const ZAZ::UI::AMessage* m = c.messages().firstMessage(); m; m = m->next) n += m->isPending() ? 1 : 0;
        return n;
    }

    bool withBob = true;
    bool withStorage = false; // the file storage, announced at each login
    TestSupport::LogCapture log;
    TempDir dir{"tk-chatpair"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    std::shared_ptr<DevService::Storage::Module> storage;
    Demo alice, bob;
    Session a, b;
};

using ChatPairFixture = ChatPairFixtureOf<>;

} // namespace ClientTest
