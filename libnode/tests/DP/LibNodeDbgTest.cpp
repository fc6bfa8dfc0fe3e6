/*
 * Runs debug console commands against a session that has no server and compares the exact replies.
 * The session lives on its own loop thread, while the console stream lives on a separate
 * io_context that the test thread drains by hand. Each command goes straight to the plugin, and
 * its answer is collected from the stream's written text.
 */
#include "DP/Net/LibNodeDbg.h"

#include "DP/Net/SessionImpl.h"

#include "ASIO/Processor.h"
#include "TestSupport/AsioTestSupport.h"
#include "Utils/StrSlice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

// A session on its own loop thread, as in the program; commands come from the test thread like
// from the console's.
class LibNodeDbgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop.start();
        session = new DP::Net::SessionImpl(nullptr, "dp://h:1/", loop);
        // The listening address and base port have to be set before start. Port 0 leaves the
        // choice to the system, so no fixed port must be free.
        session->p2pListenAddress = "127.0.0.1";
        session->p2pBasePort = 0;
        session->start(nullptr);
        // The plugin is reached through the client, so its pointer is fetched on the loop thread;
        // the test waits up to 20 s for it.
        ASSERT_TRUE(session->callOnLoop([this] { plugin = session->client().dbgPlugin(); }, 20s));
        ASSERT_NE(plugin, nullptr);
        auto c = std::make_shared<TestSupport::RecordingProtocol::Counters>();
        console = TestSupport::TestStream::create(ctx, new TestSupport::RecordingProtocol(c));
        console->connect();
        ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return console->state() == ASIO::IOStream::Connected; }));
    }
    // The console goes first, while the session still runs. The live count is read last, after the
    // loop is stopped and drained, because queued work can still hold the session.
    void TearDown() override
    {
        console->close();
        TestSupport::drain(ctx);
        session->release(true);
        loop.stop(true);
        TestSupport::drain(loop);
        EXPECT_EQ(DP::Net::SessionImpl::liveCount(), 0);
    }
    // Runs one command line and answers what it wrote.
    std::string run(const std::string& command, const std::vector<std::string>& words)
    {
        std::vector<Utils::StrSlice> slices(words.begin(), words.end());
        // Args gets a pointer to the slices and their count, so the vector must live through the
        // call.
        Protocols::AppDebug::Args args{slices.data(), static_cast<int32_t>(slices.size())};
        EXPECT_TRUE(plugin->onCommand(console.get(), Utils::StrSlice(command), args)) << command;
        // Work of the console stream runs on ctx, so ctx is drained before the text is read.
        // Clearing the text afterwards keeps one reply out of the next.
        TestSupport::drain(ctx);
        std::string out = console->written;
        console->written.clear();
        return out;
    }

    ASIO::Processor loop{"DPDBG"};
    boost::asio::io_context ctx;
    std::shared_ptr<TestSupport::TestStream> console;
    DP::Net::SessionImpl* session = nullptr;
    DP::Net::LibNodeDbg* plugin = nullptr;
};

TEST_F(LibNodeDbgTest, CommandsAnswerWithTheirErrors)
{
    struct Case {
        std::string command;
        std::vector<std::string> args;
        std::string want;
    };
    // The cases share one unconnected session, so lists are empty and look-ups fail. The id 12x
    // goes 1, 12, then 120 + 72 = 192; -1 gives -29, which is 4294967267 as an unsigned 32-bit
    // number.
    const std::vector<Case> cases = {
        {"nodelist", {"x"}, "ERROR: please specify list tupe. Use 'a' for active nodes or 'i' for inactive nodes.\r\n"},
        {"nodelist", {}, "ERROR: please specify list tupe. Use 'a' for active nodes or 'i' for inactive nodes.\r\n"},
        {"nodelist", {"a"}, "Found 0 active node(s):\r\n"},
        {"nodeinfo", {}, "ERROR: Please specify the node dynamic id\r\n"},
        // An id is read digit by digit without a check: 'x' counts as 72, "-1" as 10 * -3 + 1, a long one wraps.
        {"nodeinfo", {"12x"}, "ERROR: Node with dynamic ID 192 not found.\r\n"},
        {"nodeinfo", {"4294967296"}, "ERROR: Node with dynamic ID 0 not found.\r\n"},
        {"nodeinfo", {"7"}, "ERROR: Node with dynamic ID 7 not found.\r\n"},
        {"myinfo", {}, "ERROR: Can't found self node! Is client connected to server ?\r\n"},
        {"nodemsg", {"1", "2"}, "ERROR: Please specify conference ID, node ID and message\r\n"},
        {"nodemsg", {"-1", "2", "hi"}, "ERROR: Conference with dynamic ID 4294967267 not found.\r\n"},
        {"cnflist", {}, "Found 0 conference(s):\r\n"},
        {"cnfinfo", {}, "ERROR: Please specify the conference dynamic id\r\n"},
        {"strminfo", {"5"}, "ERROR: Conference with dynamic ID 5 not found.\r\n"},
        {"fixstrm", {"5", "1"}, "ERROR: Conference with dynamic ID 5 not found.\r\n"},
        {"CloseP2PConnection", {"9"}, "ERROR: Node with dynamic ID 9 not found.\r\n"},
        {"cnfleave", {"3"}, "ERROR: Conference with dynamic ID 3 not found.\r\n"},
        {"cnfjoin", {"VOIP_1"}, "dpJoin2Conference() - return 0\r\n"},
        {"cnfjoin", {}, "ERROR: Please specify the conference UID/Name\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.command, c.args), c.want) << c.command;
}

TEST_F(LibNodeDbgTest, OtherCommandsAreLeftToTheNextPlugin)
{
    Protocols::AppDebug::Args none;
    EXPECT_FALSE(plugin->onCommand(console.get(), Utils::StrSlice("memstat"), none));
}

} // namespace
