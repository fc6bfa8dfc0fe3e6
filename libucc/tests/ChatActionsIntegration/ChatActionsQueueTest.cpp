// Chat actions queued while a private chat is closed, against the local service over TLS on the
// virtual clock: at the open they go out in queue order, two mute changes as one chat-config packet
// with the last value, and actions without a reply leave the queue once sent; on an open chat each
// mute change goes out.
#include "ClientSupport/DevChatSession.h"
#include "ClientSupport/ResolvedChat.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "TestSupport/DevChat.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/Client.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Chats/ChatAction.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace ClientTest;
using ZAZ::UI::AChat;

namespace {

constexpr uint32_t kChatLaunch = 12;
constexpr uint32_t kNotify = 19;
constexpr uint32_t kChatConfig = 30;
constexpr auto kWait = std::chrono::seconds(10);

class ChatActionsQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(TestSupport::startQuietChat(server, chat, dir));
        for (const auto& d : chat->demoUsers()) {
            if (d.login == "alice") alice = d;
            if (d.login == "bob") bob = d;
        }
        chat->recordPackets(1 << 20);
        session.start("wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path, alice);
        ASSERT_TRUE(session.until([&] { return session.client->saw("ready"); }));
    }
    void TearDown() override
    {
        session.stop();
        if (server) server->stop();
        chat.reset();
        server.reset();
    }

    // The private chat with bob, its chat info resolved on the network side and applied to the list.
    // The service knows a private chat once it was launched: the session launches it first.
    AChat* resolvedChatWithBob()
    {
        const UCP::ChatID id = DevService::Chat::Module::privateChatId(alice.id, bob.id);
        session.w.io.run([&] { session.client->netClient()->session()->loadChat(0, id, 0); });
        EXPECT_TRUE(chat->waitReceived(kChatLaunch, 1, kWait));
        AChat* c = nullptr;
        session.w.ui.run([&] { c = session.client->mainPersona()->chatsList()->privateChat(bob.id); });
        ClientTest::applyResolvedInfo(session, c);
        return c;
    }
    // Notices sent by alice whose text holds the piece.
    size_t notices(const std::string& piece) const
    {
        size_t n = 0;
        for (const auto& r : chat->received())
            if (r.type == kNotify && r.userId == alice.id && r.bytes.find(piece) != std::string::npos) ++n;
        return n;
    }

    TestSupport::LogCapture log;
    TestSupport::TempDir tmp{"tk-chatactions"};
    std::string dir = tmp.path;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    DevService::Chat::Module::Demo alice, bob;
    DevChatSession<RecordingClient> session;
};

} // namespace

TEST_F(ChatActionsQueue, QueuedWhileClosedGoOutAtTheOpenAndLeaveTheQueue)
{
    AChat* c = resolvedChatWithBob();
    ASSERT_NE(c, nullptr);
    session.w.io.run([&] { session.client->netClient()->session()->forgetChat(c->chatId()); });
    // The session forgets the chat on its loop, after the call returns.
    ASSERT_TRUE(session.until([&] { return !session.client->netClient()->session()->getChat(c->chatId()); }));
    chat->clearReceived();
    session.w.ui.run([&] {
        ASSERT_FALSE(c->isOpen());
        c->setMuted(true, false);
        c->setMuted(false, false); // the queued config action takes the last value
        c->sendNotification(R"({"type":"hello-queue"})");
        size_t queued = 0;
        for (ZAZ::UI::ChatAction* a = c->firstAction(); a; a = a->next) ++queued;
        EXPECT_EQ(queued, 2u);
    });
    ASSERT_TRUE(session.until([&] { return c->isOpen() && c->firstAction() == nullptr; }))
        << "both actions end once sent";
    ASSERT_TRUE(chat->waitReceived(kNotify, 1, kWait));
    EXPECT_EQ(chat->receivedCount(kChatConfig), 1u);
    EXPECT_EQ(notices("hello-queue"), 1u);
    size_t configAt = 0, noticeAt = 0, i = 0;
    for (const auto& r : chat->received()) {
        ++i;
        if (r.type == kChatConfig) {
            configAt = i;
            uint32_t mode = 0;
            ASSERT_GE(r.bytes.size(), 48u);
            std::memcpy(&mode, r.bytes.data() + 40, 4);
            EXPECT_EQ(mode & 3, 2u) << "not muted: the last value";
        }
        if (r.type == kNotify && r.bytes.find("hello-queue") != std::string::npos) noticeAt = i;
    }
    EXPECT_LT(configAt, noticeAt) << "queue order";
}

// On an open chat a config action goes out as it is queued and leaves the queue only when its
// posted completion runs: a second mute change before that is a new packet, not lost in the first.
TEST_F(ChatActionsQueue, MuteChangesOnAnOpenChatEachGoOut)
{
    AChat* c = resolvedChatWithBob();
    ASSERT_NE(c, nullptr);
    // A first change opens the chat.
    session.w.ui.run([&] { c->setMuted(true, false); });
    ASSERT_TRUE(session.until([&] { return c->isOpen() && c->firstAction() == nullptr; }));
    // The first change's packet may still be on its way when its action has left the queue.
    const auto configs = [&] {
        size_t n = 0;
        for (const auto& r : chat->received()) n += r.type == kChatConfig;
        return n;
    };
    ASSERT_TRUE(session.until([&] { return configs() == 1; }));
    chat->clearReceived();
    session.w.ui.run([&] {
        c->setMuted(false, false);
        c->setMuted(true, false);
    });
    ASSERT_TRUE(session.until([&] { return c->firstAction() == nullptr; }));
    // A notice sent after both: once it arrived, every packet before it has too.
    session.w.ui.run([&] { c->sendNotification(R"({"type":"after-mutes"})"); });
    ASSERT_TRUE(session.until([&] { return notices("after-mutes") == 1; }));
    std::vector<uint32_t> modes;
    for (const auto& r : chat->received()) {
        if (r.type != kChatConfig) continue;
        uint32_t mode = 0;
        ASSERT_GE(r.bytes.size(), 48u);
        std::memcpy(&mode, r.bytes.data() + 40, 4);
        modes.push_back(mode & 3);
    }
    EXPECT_EQ(modes, (std::vector<uint32_t>{2u, 1u})) << "not muted, then muted";
}
