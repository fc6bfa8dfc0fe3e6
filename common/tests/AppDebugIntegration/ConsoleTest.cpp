/*
 * Runs a DebugConsole and TCP clients over loopback on one shared io_context, so both ends advance
 * while a test pumps or drains it. A client gathers received bytes in one string, and the tests
 * wait for a fragment, a closing prompt or the end of the connection before they compare. A fake
 * plug-in counts calls and claims a few commands to show how the console shares work with
 * plug-ins. Objects using the context must be gone, and their leftover handlers run, before the
 * context is destroyed. The last tests leave the fixture aside and cover when and where the
 * console opens.
 */
#include "Protocols/DebugConsole.h"
#include "ASIO/Connection.h"
#include "Exception.h"

#include "TestSupport/AsioTestSupport.h"
#include "Log/DbgPlugin.h"
#include "Log/Handler.h"
#include "Log/Logger.h"
#include "Protocols/AppDebug.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using TestSupport::pumpUntil;
using tcp = boost::asio::ip::tcp;
using namespace std::chrono_literals;

// Expected at the very start of the help reply; plug-in lines are searched for separately, so
// their order does not matter.
const char* const kBuiltinHelp = "Supported commands: \r\n"
                                 "  memstat - memory/objects usage info\r\n"
                                 "  repeat <sec> <cmd> - repeat command <cmd> each <sec> seconds\r\n"
                                 "  selftest - run a selftest\r\n"
                                 "  stop - stop current repeat command\r\n"
                                 "  set_api_mode - switch connection to API mode\r\n"
                                 "  help - show this message.\r\n"
                                 "  quit - close connection.\r\n";

// A telnet-like client on the test's own context.
class Client {
public:
    // The blocking connect returns although nobody is running the context yet, because the system
    // completes the handshake for a listening socket. The first read is started here so that the
    // greeting prompt is collected as soon as the context is pumped.
    Client(boost::asio::io_context& ctx, uint16_t port) : m_ctx(ctx), m_socket(ctx)
    {
        m_socket.connect(tcp::endpoint(boost::asio::ip::address_v4::loopback(), port));
        read();
    }
    // The pending read holds a pointer to this object. Closing the socket cancels it, and draining
    // runs its handler while the object still exists. A Client must therefore be declared after
    // the context it uses.
    ~Client()
    {
        boost::system::error_code ignored;
        m_socket.close(ignored);
        TestSupport::drain(m_ctx);
    }
    void write(const std::string& s) { boost::asio::write(m_socket, boost::asio::buffer(s)); }
    bool waitFor(const std::string& needle, std::chrono::milliseconds limit = 5000ms)
    {
        return pumpUntil(
            m_ctx, [&] { return text.find(needle) != std::string::npos; }, limit);
    }
    // Sends a line and returns everything up to and including the next prompt.
    std::string command(const std::string& line, const std::string& prompt = "cmd> ")
    {
        // Without this, text would still end in the previous prompt and the wait would succeed
        // before a reply arrived.
        text.clear();
        write(line + "\r\n");
        EXPECT_TRUE(pumpUntil(m_ctx, [&] { return endsWith(prompt); })) << line << " got: " << text;
        return text;
    }
    bool endsWith(const std::string& s) const
    {
        // The size test comes first because the unsigned subtraction would wrap for a text shorter
        // than the suffix.
        return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
    }
    bool waitClosed()
    {
        return pumpUntil(m_ctx, [&] { return closed; });
    }

    // Everything received since the last clear, so an exact comparison also catches output nobody
    // expected.
    std::string text;
    bool closed = false;

private:
    void read()
    {
        // Only one read is outstanding at a time, so m_buf can be reused once its bytes are
        // appended. An error, end of stream included, ends the chain; data sent before the close
        // is already in text when closed turns true.
        m_socket.async_read_some(boost::asio::buffer(m_buf), [this](const boost::system::error_code& ec, size_t n) {
            if (ec) {
                closed = true;
                return;
            }
            text.append(m_buf, n);
            read();
        });
    }
    boost::asio::io_context& m_ctx;
    tcp::socket m_socket;
    char m_buf[4096];
};

// A component's plug-in as a test drives it.
class FakePlugin : public Protocols::AppDebug::IPlugin {
public:
    void onConnected(ASIO::IOStream*) override { ++connects; }
    void onDisconnected(ASIO::IOStream*) override { ++disconnects; }
    void help(ASIO::IOStream* s) override { ASIO::IOStream::sendString(s, "  ping - answer pong\r\n"); }
    void memstat(ASIO::IOStream* s, const Protocols::AppDebug::Args&) override
    {
        ASIO::IOStream::sendFormat(s, "  FakePlugin objects: %d\r\n", 3);
    }
    bool selftest(ASIO::IOStream*, const Protocols::AppDebug::Args&) override
    {
        ++selftests;
        return selftestResult;
    }
    // Returning true claims the command and false leaves it to others. An exception is turned into
    // an error reply: "boom" is answered with "ERROR: boom".
    bool onCommand(ASIO::IOStream* s, const Utils::StrSlice& cmd, const Protocols::AppDebug::Args& args) override
    {
        if (cmd == Utils::StrSlice("ping")) {
            // The temporary string lives until the whole call is finished, so its c_str() stays
            // valid while the reply is formatted.
            ASIO::IOStream::sendFormat(s, "pong%s%s\r\n", args.empty() ? "" : " ",
                                       args.empty() ? "" : args[0].str().c_str());
            return true;
        }
        if (cmd == Utils::StrSlice("boom")) throw std::runtime_error("boom");
        if (cmd == Utils::StrSlice("help") && claimHelp) {
            ASIO::IOStream::sendString(s, "my help\r\n");
            return true;
        }
        if (cmd == Utils::StrSlice("slow")) {
            // Keeps the session busy after this method returns. The stream is stored so that the
            // test can finish the command later through writeText.
            markAsync(s);
            asyncStream = s;
            return true;
        }
        return false;
    }

    int connects = 0;
    int disconnects = 0;
    int selftests = 0;
    bool selftestResult = true;
    bool claimHelp = false;
    ASIO::IOStream* asyncStream = nullptr;
};

// The context is declared first because the console is built on it; members are destroyed in
// reverse order, so it also outlives the console and the plug-in.
struct Fixture {
    boost::asio::io_context ctx;
    Protocols::DebugConsole console{ctx};
    FakePlugin plugin;
    Fixture()
    {
        Log::Logger::instance();
        // Port 0 lets the system choose a free port, which the tests read back with
        // console.port().
        console.open(0);
    }
    ~Fixture()
    {
        // Closing first and draining afterwards lets the remaining handlers run while the console
        // and the plug-in still exist.
        console.close();
        TestSupport::drain(ctx);
    }
};

TEST(ConsoleTest, PromptHelpAndPluginHelp)
{
    Fixture f;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));
    EXPECT_EQ(c.text, "cmd> ");
    std::string help = c.command("help");
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(help.rfind(kBuiltinHelp, 0), 0u) << help;
    EXPECT_NE(
        help.find(
            "  log_list - show log handlers\r\n  log_setmask <id> <mask> - set mask for specific log handler\r\n"),
        std::string::npos);
    EXPECT_NE(help.find("  ping - answer pong\r\n"), std::string::npos);
    EXPECT_EQ(f.plugin.connects, 1);
}

TEST(ConsoleTest, RepliesOfTheBuiltInCommands)
{
    struct Case {
        const char* line;
        const char* reply; // before the prompt
    };
    // All rows share one session, so "selftest" answering after "boom" shows that an exception
    // does not end it. "helpme" shows that command words must match whole, not by prefix.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"bogus arg", "ERROR: Unknown command 'bogus'. Try 'help'\r\n"},
        {"helpme", "ERROR: Unknown command 'helpme'. Try 'help'\r\n"},
        {"stop", "ERROR: repeat command not found.\r\n"},
        {"repeat 1", "ERROR: too few arguments for 'repeat' command. Use: repeat <seconds> <command>\r\n"},
        {"repeat 0 memstat", "ERROR: Seconds must be more then zero.\r\n"},
        {"repeat -3 memstat", "ERROR: Seconds must be more then zero.\r\n"},
        {"repeat 1 repeat", "ERROR: You can't use 'repeat' into 'repeat'.\r\n"},
        {"ping", "pong\r\n"},
        {"ping \"two words\"", "pong two words\r\n"},
        {"boom", "ERROR: boom\r\n"},
        {"selftest", "SUCCESS\r\n"},
    };
    Fixture f;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));
    for (const Case& k : cases) EXPECT_EQ(c.command(k.line), std::string(k.reply) + "cmd> ") << k.line;
}

TEST(ConsoleTest, MemstatListsTheCountsAndThePlugins)
{
    Fixture f;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));
    std::string r = c.command("memstat");
    // The first four figures vary, so just their labels are matched. The session count is exactly
    // 1 because this client is the only one connected.
    for (const char* line :
         {"  ASIO::TCPAcceptor in use: ", "  ASIO::Connections in use: ", "  Utils::IBuffers   in use: ",
          "  Utils::Buffers used size: ", "  AppDebug sessions in use: 1\r\n", "  FakePlugin objects: 3\r\n"})
        EXPECT_NE(r.find(line), std::string::npos) << line << " in " << r;
}

TEST(ConsoleTest, LineEndsSplitAcrossReadsMakeOneCommand)
{
    Fixture f;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));
    c.text.clear();
    // A lone CR already ends the line, so "ping" runs at once. The "\n" opening the next write is
    // the second half of that line end and must not count as another line.
    c.write("ping\r");
    ASSERT_TRUE(c.waitFor("pong\r\ncmd> "));
    c.text.clear();
    c.write("\nping x\n");
    ASSERT_TRUE(c.waitFor("pong x\r\ncmd> "));
    EXPECT_EQ(c.text, "pong x\r\ncmd> "); // no extra prompt for an empty line
}

TEST(ConsoleTest, QuitSaysByeAndCloses)
{
    Fixture f;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));
    c.text.clear();
    c.write("quit\r\n");
    ASSERT_TRUE(c.waitClosed());
    EXPECT_EQ(c.text, "BYE!\r\n");
    // The client can see the close before the console has told its plug-ins, so the count is
    // waited for instead of read at once.
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.plugin.disconnects == 1; }));
}

TEST(ConsoleTest, ALineLongerThanTheBufferClosesTheSession)
{
    Fixture f;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));
    // Sends 4096 + 10 = 4106 characters without a line end, more than the line buffer can hold.
    c.write(std::string(Protocols::DebugConsole::kLineBufferSize + 10, 'x'));
    EXPECT_TRUE(c.waitClosed());
}

TEST(ConsoleTest, ApiModeEndsEveryCommandWithCommandCompleted)
{
    Fixture f;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));
    // The marker takes the place of the prompt, so it is passed as the text to wait for. The
    // switching command has no output of its own and gives a bare CR LF before the marker.
    EXPECT_EQ(c.command("set_api_mode", "COMMAND_COMPLETED\r\n"), "\r\nCOMMAND_COMPLETED\r\n");
    EXPECT_EQ(c.command("ping", "COMMAND_COMPLETED\r\n"), "pong\r\nCOMMAND_COMPLETED\r\n");
}

TEST(ConsoleTest, PluginsSeeCommandsFirstAndSelftestAsksThemAll)
{
    Fixture f;
    // Constructing a plug-in is enough to take part: it is never handed to the console, yet its
    // self-test is counted below.
    FakePlugin second;
    f.plugin.claimHelp = true;
    // The second plug-in keeps its default of true, so "FAILED" shows that one failure decides the
    // overall answer.
    f.plugin.selftestResult = false;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));
    EXPECT_EQ(c.command("help"), "my help\r\ncmd> ");
    EXPECT_EQ(c.command("selftest"), "FAILED\r\ncmd> ");
    EXPECT_EQ(f.plugin.selftests, 1);
    EXPECT_EQ(second.selftests, 1); // asked even after a failure
}

TEST(ConsoleTest, LinesTypedDuringAnAsyncCommandRunAfterIt)
{
    Fixture f;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));
    c.text.clear();
    // All three lines go out in one write, so the pings are already waiting while "slow" is
    // unfinished.
    c.write("slow\r\nping 1\r\nping 2\r\n");
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.plugin.asyncStream != nullptr; }));
    TestSupport::drain(f.ctx);
    EXPECT_EQ(c.text, ""); // busy: no prompt, lines queued
    // The reply is written from another thread, as a real background job would do. Joining before
    // the context is pumped again keeps the test free of races on its own variables.
    std::thread worker([&] { Protocols::AppDebug::writeText(f.plugin.asyncStream, "slow done\r\n"); });
    worker.join();
    ASSERT_TRUE(c.waitFor("pong 2\r\ncmd> "));
    // The queued lines run in order, and the single prompt comes only after the last of them.
    EXPECT_EQ(c.text, "slow done\r\npong 1\r\npong 2\r\ncmd> ");
}

TEST(ConsoleTest, RepeatRerunsUntilStopped)
{
    Fixture f;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));
    std::string first = c.command("repeat 1 ping");
    // The first run happens at once and without the "Repeat" banner, which appears from the first
    // timer tick on.
    EXPECT_EQ(first, "pong\r\ncmd> ");
    c.text.clear();
    ASSERT_TRUE(c.waitFor("Repeat 'ping' ...\r\npong\r\ncmd> ", 3000ms)) << c.text;
    EXPECT_EQ(c.command("stop"), "Repeat command stoped.\r\ncmd> ");
    EXPECT_EQ(c.command("stop"), "ERROR: repeat command not found.\r\ncmd> ");
}

TEST(ConsoleTest, AnotherCommandEndsARepeatSilentlyAtItsNextTick)
{
    Fixture f;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));
    c.command("repeat 1 ping");
    c.command("ping other");
    c.text.clear();
    // Waiting 1500 ms covers a tick of the one-second repeat, so silence means that it has ended
    // and not that it was not yet due.
    EXPECT_FALSE(c.waitFor("Repeat", 1500ms));
    EXPECT_EQ(c.command("stop"), "ERROR: repeat command not found.\r\ncmd> ");
}

// Discards every record; only its id, name and mask matter here.
class SilentHandler : public Log::Handler {
public:
    SilentHandler() : Handler("silent") {}
    void write(uint32_t, const char*, int, Utils::StrSlice) override {}
};

TEST(ConsoleTest, LogPluginListsHandlersAndSetsMasks)
{
    Fixture f;
    Log::Logger* logger = Log::Logger::current();
    ASSERT_NE(logger, nullptr);
    auto* h = new SilentHandler;
    h->setMask(0x3);
    // The id is read before the handler is passed on; the commands below address the handler by
    // it.
    const uint32_t id = h->id();
    logger->addHandler(h);
    // Taken from the logger and not assumed to be 3, because other handlers may add bits of their
    // own.
    const uint32_t total = logger->listHandlers().totalMask;
    Client c(f.ctx, f.console.port());
    ASSERT_TRUE(c.waitFor("cmd> "));

    char line[128];
    std::snprintf(line, sizeof line, "Log handler %u mask %08X [silent]\r\n", id, 0x3u);
    std::string list = c.command("log_list");
    EXPECT_NE(list.find(line), std::string::npos) << list;
    std::snprintf(line, sizeof line, "Total mask %08X\r\ncmd> ", total);
    // Compares just the tail, after checking that the reply is long enough for the subtraction.
    EXPECT_TRUE(list.size() >= std::strlen(line) &&
                list.compare(list.size() - std::strlen(line), std::string::npos, line) == 0)
        << list;

    // An unknown id changes nothing, so the old and new totals in the reply are the same number.
    std::snprintf(line, sizeof line, "Total mask changed from %08X to %08X\r\ncmd> ", total, total);
    EXPECT_EQ(c.command("log_setmask 999999 ff"), line); // no such handler
    // The arguments exclude the command word: one value gives size 1, and asking for the mask at
    // index 1 produces the error.
    EXPECT_EQ(c.command("log_setmask 1"), "ERROR: Requested vector element 1 but size is 1\r\ncmd> ");
    std::string setLine = "log_setmask " + std::to_string(id) + " 1";
    std::string changed = c.command(setLine);
    EXPECT_NE(changed.find("Total mask changed from "), std::string::npos) << changed;
    // Uses back() because this handler was the last one added, so the list has to keep insertion
    // order.
    EXPECT_EQ(logger->listHandlers().handlers.back().mask, 1u);
    // The handler is not removed here, so its mask is cleared to leave no bits selected for later
    // tests.
    logger->setHandlerMask(id, 0);
}

TEST(DebugConsoleTest, OpensOnlyWhenTheEnvironmentAsksAndOnLoopback)
{
    struct Case {
        const char* value; // null: unset
        bool opens;
    };
    const char* saved = std::getenv("ZN_IS_DEVELOP");
    // The value is copied because setenv and unsetenv may invalidate the pointer from getenv;
    // afterwards saved only tells whether the variable was set.
    std::string keep = saved ? saved : "";
    // An empty value and "0" count as no, just like an unset variable.
    for (Case k : {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"1", true}, Case{"yes", true}}) {
        if (k.value)
            setenv("ZN_IS_DEVELOP", k.value, 1);
        else
            unsetenv("ZN_IS_DEVELOP");
        EXPECT_EQ(Protocols::DebugConsole::isRequested(), k.opens) << (k.value ? k.value : "unset");
        boost::asio::io_context ctx;
        auto console = Protocols::DebugConsole::openIfRequested(ctx, 0);
        EXPECT_EQ(console != nullptr, k.opens);
        if (console) {
            EXPECT_TRUE(console->acceptor()->endpoint().address().is_loopback());
            EXPECT_NE(console->port(), 0);
            // Destroyed by hand so that its leftover handlers can be drained while the context
            // still exists.
            console.reset();
            TestSupport::drain(ctx);
        }
    }
    if (saved)
        setenv("ZN_IS_DEVELOP", keep.c_str(), 1);
    else
        unsetenv("ZN_IS_DEVELOP");
}

TEST(DebugConsoleTest, WithoutAddressReuseAnAddressAnotherSocketHoldsIsRefused)
{
    boost::asio::io_context ctx;
    // A socket that set the reuse option holds the address without listening: only a console that
    // asks for reuse too may bind it.
    boost::asio::ip::tcp::socket holder(ctx);
    holder.open(boost::asio::ip::tcp::v4());
    holder.set_option(boost::asio::socket_base::reuse_address(true));
    holder.bind({boost::asio::ip::make_address_v4("127.0.0.1"), 0});
    const uint16_t port = holder.local_endpoint().port();
    {
        Protocols::DebugConsole strict{ctx};
        EXPECT_THROW(strict.open(port, false), Exception);
        // A failed open must leave no port behind: the console reads as if open had not been
        // called.
        EXPECT_EQ(strict.port(), 0);
    }
    {
        Protocols::DebugConsole reusing{ctx};
        // Leaving out the second argument asks for address reuse, the one difference from the
        // refused attempt.
        EXPECT_NO_THROW(reusing.open(port));
        EXPECT_EQ(reusing.port(), port);
        reusing.close();
    }
    holder.close();
    TestSupport::drain(ctx);
}

TEST(DebugConsoleTest, EachAcceptedSocketIsAConnectionNamedConnectionWithTheLineBuffer)
{
    boost::asio::io_context ctx;
    Protocols::DebugConsole console{ctx};
    // Called directly, without a client; the caller owns the returned object, hence the
    // unique_ptr.
    std::unique_ptr<ASIO::Connection> made(console.createConnection(nullptr));
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->name(), "Connection");
    EXPECT_EQ(Protocols::DebugConsole::kLineBufferSize, 4096u);
}

} // namespace
