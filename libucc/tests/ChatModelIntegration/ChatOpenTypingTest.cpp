// A persona's private chat against the local service over TLS on the virtual clock: it opens with
// one launch request, and the own typing notice is sent at once and re-sent for the rest of a
// renewed deadline one second before the first notice expires.
#include "ClientSupport/DevChatSession.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "TestSupport/DevChat.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/Client.h"
#include "ZAZ/UI/AChat.h"
#include "ZAZ/UI/AChatInfo.h"
#include "ZAZ/UI/AChatsList.h"
#include "ZAZ/UI/NetClient.h"
#include "ZAZ/UI/Resolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

using namespace ClientTest;
using ZAZ::UI::AChat;

namespace {

constexpr uint32_t kChatLaunch = 12;
constexpr uint32_t kNotify = 19;
constexpr auto kWait = std::chrono::seconds(10);

class ChatOpenTyping : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tk-chatmodel-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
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
        std::filesystem::remove_all(dir);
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
        const ZAZ::UserChatID key = c->chatId();
        ZAZ::UI::NetClient* nc = session.client->netClient();
        RefObj::Ptr<ZAZ::UI::AChatInfo> copy;
        session.until([&] {
            session.w.io.run([&] {
                ZAZ::UI::Resolver* r = nc->needResolver(key.user);
                ZAZ::UI::AChatInfo* info = r ? r->findChatInfo(key) : nullptr;
                if (info && info->isResolved())
                    copy = RefObj::Ptr<ZAZ::UI::AChatInfo>::adopt(static_cast<ZAZ::UI::AChatInfo*>(info->makeCopy(*r)));
            });
            return copy != nullptr;
        });
        EXPECT_NE(copy, nullptr);
        if (copy) session.w.ui.run([&] { session.client->mainPersona()->chatsList()->addChat(copy.get()); });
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
    std::string dir;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    DevService::Chat::Module::Demo alice, bob;
    DevChatSession<RecordingClient> session;
};

} // namespace

TEST_F(ChatOpenTyping, OpensOnceAndResendsTypingBeforeExpiry)
{
    AChat* c = resolvedChatWithBob();
    ASSERT_NE(c, nullptr);
    chat->clearReceived();
    session.w.ui.run([&] {
        EXPECT_TRUE(c->chatInfo()->isResolved());
        c->open(false);
        c->open(false); // the request is in flight: nothing more
    });
    ASSERT_TRUE(session.until([&] { return c->isOpen(); }));
    EXPECT_EQ(chat->receivedCount(kChatLaunch), 1u);

    session.w.ui.run([&] { c->startTyping(10); });
    ASSERT_TRUE(chat->waitReceived(kNotify, 1, kWait));
    EXPECT_EQ(notices("\"timeout\":10"), 1u);
    session.w.advance(3000, 1000);
    session.w.ui.run([&] { c->startTyping(10); });
    session.w.advance(5000, 1000);
    session.w.settle();
    EXPECT_EQ(chat->receivedCount(kNotify), 1u) << "the first notice still covers the typing";
    session.w.advance(1000, 1000);
    ASSERT_TRUE(chat->waitReceived(kNotify, 2, kWait));
    EXPECT_EQ(notices("\"timeout\":4"), 1u) << "the rest of the renewed deadline";
    session.w.advance(10000, 1000);
    session.w.settle();
    EXPECT_EQ(chat->receivedCount(kNotify), 2u) << "no notice when typing ends";
}
