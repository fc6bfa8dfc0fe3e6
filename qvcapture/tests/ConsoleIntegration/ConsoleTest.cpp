#include "QVDCTStats.h"
#include "QVDCT_DbgPlugin.h"

#include "Protocols/DebugConsole.h"

#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

using namespace QVCapture;

namespace {

// The console on a loop thread of its own; a blocking line client on loopback.
class Console {
public:
    Console() : m_work(boost::asio::make_work_guard(m_io)), m_thread([this] { m_io.run(); })
    {
        std::promise<uint16_t> port;
        boost::asio::post(m_io, [&] {
            m_console = std::make_unique<Protocols::DebugConsole>(m_io);
            m_console->open(0);
            port.set_value(m_console->port());
        });
        const uint16_t p = port.get_future().get();
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(p);
        connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Console()
    {
        ::close(m_socket);
        std::promise<void> closed;
        boost::asio::post(m_io, [&] {
            m_console->close();
            m_console.reset();
            closed.set_value();
        });
        closed.get_future().get();
        m_work.reset();
        m_io.stop();
        m_thread.join();
    }
    // Sends a line and reads until the text holds needle (bounded).
    std::string command(const std::string& line, const std::string& needle)
    {
        const std::string out = line + "\r\n";
        if (::send(m_socket, out.data(), out.size(), 0) != ssize_t(out.size())) return {};
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (text.find(needle) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{m_socket, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(m_socket, buf, sizeof buf, 0);
            if (n <= 0) break;
            text.append(buf, size_t(n));
        }
        return text;
    }
    bool connected = false;

private:
    boost::asio::io_context m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    std::thread m_thread;
    std::unique_ptr<Protocols::DebugConsole> m_console;
    int m_socket = -1;
};

TEST(QVDCTConsole, StatisticsAndHelpOverTheConsole)
{
    QVDCT_DbgPlugin plugin;
    Console console;
    ASSERT_TRUE(console.connected);
    ++QVDCTStats::totalTicks;
    const std::string expected =
        "Qorvane DCT total ticks                        : " + std::to_string(QVDCTStats::totalTicks.load()) + "\r\n";
    const std::string stats = console.command("qvdct_stat", "Qorvane DCT snapshot parts (grab, map, clip) us: ");
    EXPECT_NE(stats.find(expected), std::string::npos) << stats;
    EXPECT_NE(stats.find("Qorvane DCT snapshots failed                   : "), std::string::npos);
    const std::string help = console.command("help", "qvdct_stat - Show Qorvane Capture Thread statistic\r\n");
    EXPECT_NE(help.find("  --- Qorvane Capture Thread plugin commands ---\r\n"), std::string::npos) << help;
}

} // namespace
