// The debug console's "zaz_" plug-in is made with the process's singletons, and every network-side
// client is listed by it while the client lives.
#include "ZAZ/ZAZDbgPlugin.h"

#include "ClientSupport/ClientHarness.h"
#include "Protocols/AppDebug.h"
#include "TestSupport/AsioTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "Utils/Format.h"
#include "Utils/SOM.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ClientTest;

namespace {

class Console {
public:
    Console()
    {
        m_stream = TestSupport::TestStream::create(m_ctx, new Protocols::AppDebug(1024));
        m_stream->connect();
        EXPECT_TRUE(TestSupport::pumpUntil(m_ctx, [&] { return prompted(); }));
    }
    ~Console()
    {
        m_stream->peerClose();
        TestSupport::drain(m_ctx);
    }
    // One console line; what the console wrote up to its next prompt.
    std::string run(const std::string& line)
    {
        m_stream->written.clear();
        m_stream->feed(line + "\r\n");
        EXPECT_TRUE(TestSupport::pumpUntil(m_ctx, [&] { return prompted(); })) << line;
        std::string out = m_stream->written;
        out.erase(out.size() - kPrompt.size());
        return out;
    }

private:
    // The help text holds "<cmd> " too: the prompt is what the output ends with.
    bool prompted() const { return m_stream->written.ends_with(kPrompt); }
    inline static const std::string kPrompt = "cmd> ";
    boost::asio::io_context m_ctx;
    std::shared_ptr<TestSupport::TestStream> m_stream;
};

TEST(ZAZDbgPluginRegistration, MadeWithTheSingletonsAndListingEveryLiveClient)
{
    ASSERT_EQ(ZAZ::ZAZDbgPlugin::instance, nullptr) << "nothing before the singletons are made";
    Utils::SOM::instance().createAll();
    ASSERT_NE(ZAZ::ZAZDbgPlugin::instance, nullptr);
    {
        Console console;
        const std::string help = console.run("help");
        EXPECT_NE(help.find("--- ZAZ plugin commands ---\r\n"), std::string::npos) << help;
        EXPECT_EQ(console.run("zaz_list"), "");

        World w;
        std::unique_ptr<RecordingClient> client;
        w.ui.run([&] {
            client = std::make_unique<RecordingClient>(w.io.loop, w.ui, w.clock, 1);
            client->init(0);
        });
        // The address is the network-side client's, as its own dump and log lines show it.
        EXPECT_EQ(console.run("zaz_list"), Utils::format("Client #%u %p\r\n", client->netClient()->seq(),
                                                         static_cast<void*>(client->netClient())));

        w.close(client);
        EXPECT_EQ(console.run("zaz_list"), "") << "a closed client leaves the list";
    }
    Utils::SOM::instance().destroyAll();
    EXPECT_EQ(ZAZ::ZAZDbgPlugin::instance, nullptr);
    Console console;
    EXPECT_EQ(console.run("help").find("ZAZ plugin"), std::string::npos);
}

// A live client's chat as the chat commands see it: its resolver's chat information and the UI
// client's chat, and the invalidation of the resolver's. The plug-in stands in its singleton slot
// (the registry's handlers run once a process).
class DbgPluginChatCommands : public ClientFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ZAZ::ZAZDbgPlugin::instance, nullptr);
        plugin = std::make_unique<ZAZ::ZAZDbgPlugin>();
        ZAZ::ZAZDbgPlugin::instance = plugin.get();
        ClientFixture::SetUp();
        establish();
    }
    void TearDown() override
    {
        ClientFixture::TearDown();
        ZAZ::ZAZDbgPlugin::instance = nullptr;
        plugin.reset();
    }

    std::unique_ptr<ZAZ::ZAZDbgPlugin> plugin;
};

TEST_F(DbgPluginChatCommands, ChatInfoShowsTheResolversAndTheUIClientsChatAndInvalidateReachesTheResolver)
{
    TestSupport::LogCapture log;
    Console console;
    uint64_t owner = 0;
    w.io.run([&] { owner = nc->ownUid(); });
    const ZAZ::UserChatID key(ZAZ::ChatID(0x2000000000000009ull, 4), owner);
    const std::string chat = Utils::format("G:2000000000000009:4@%llu", static_cast<unsigned long long>(owner));
    w.io.run([&] { nc->mainResolver()->needChatInfo(key); });
    w.ui.run([&] { client->needChat(key); });
    w.settle();

    EXPECT_EQ(console.run(Utils::format("zaz_select %u", nc->seq())),
              Utils::format("Client %u selected\r\n", nc->seq()));
    const std::string info = console.run("zaz_chat_info G:2000000000000009:4");
    const std::string resolverPart = Utils::format("Resolver %lluChatInfo[", static_cast<unsigned long long>(owner));
    EXPECT_EQ(info.rfind(resolverPart, 0), 0u) << info;
    const size_t ui = info.find("\r\nUIClient ChatInfo[");
    ASSERT_NE(ui, std::string::npos) << info;
    for (const std::string& part : {info.substr(0, ui), info.substr(ui)}) {
        EXPECT_NE(part.find(" " + chat + " type: "), std::string::npos) << part;
        EXPECT_NE(part.find("\r\nUUID: ["), std::string::npos) << "the details follow the line: " << part;
    }

    EXPECT_EQ(console.run("zaz_chat_invalidate " + chat), "");
    EXPECT_EQ(log.countContaining("chat " + chat + " is not yet resolved, skip invalidate"), 1u);
    EXPECT_EQ(console.run("zaz_select 0"), "");
}

} // namespace
