// The debug console's "zaz_" plug-in is made with the process's singletons, and every network-side
// client is listed by it while the client lives.
#include "ZAZ/ZAZDbgPlugin.h"

#include "ClientSupport/ClientHarness.h"
#include "Protocols/AppDebug.h"
#include "TestSupport/AsioTestSupport.h"
#include "Utils/Format.h"
#include "Utils/SOM.h"

#include <gtest/gtest.h>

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
        const std::string listed = console.run("zaz_list");
        EXPECT_EQ(listed.rfind(Utils::format("Client #%u ", client->netClient()->seq()), 0), 0u) << listed;
        EXPECT_EQ(listed.find("\r\n"), listed.size() - 2) << "one line: " << listed;

        w.close(client);
        EXPECT_EQ(console.run("zaz_list"), "") << "a closed client leaves the list";
    }
    Utils::SOM::instance().destroyAll();
    EXPECT_EQ(ZAZ::ZAZDbgPlugin::instance, nullptr);
    Console console;
    EXPECT_EQ(console.run("help").find("ZAZ plugin"), std::string::npos);
}

} // namespace
