// A resumed WS2SIP session loses nothing the SBC sends while the new link's upgrade is still being
// answered: a raw client resumes again and again while RT text is sent to its session, and reads
// every frame, in order and without a gap, on the link that resumed.
#include "../../testsupport/TestSupport/DevWebApi.h"
#include "DevService/Sbc/Server.h"
#include "TestSupport/TempDir.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <thread>

namespace {

namespace beast = boost::beast;
using tcp = boost::asio::ip::tcp;
using Socket = beast::websocket::stream<tcp::socket>;

std::optional<uint32_t> attr(const std::string& text, const std::string& name)
{
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(name + "=\"([0-9]+)\""))) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(m[1].str()));
}

// A WebSocket to the SBC's target; the read timeout bounds every read.
std::unique_ptr<Socket> open(boost::asio::io_context& io, uint16_t port, const std::string& target)
{
    auto ws = std::make_unique<Socket>(io);
    beast::get_lowest_layer(*ws).connect({boost::asio::ip::make_address("127.0.0.1"), port});
    timeval limit{30, 0};
    ::setsockopt(beast::get_lowest_layer(*ws).native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ws->handshake("127.0.0.1", target);
    ws->text(true);
    return ws;
}

std::string read(Socket& ws)
{
    beast::flat_buffer b;
    ws.read(b);
    return beast::buffers_to_string(b.data());
}

TEST(SbcResume, FramesSentWhileTheResumedLinkIsStillUpgradingArriveOnIt)
{
    TestSupport::TempDir dir("tk-sbc-resume");
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
    DevService::Sbc::Settings settings;
    settings.checkToken = false;
    auto sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
    boost::asio::io_context io;

    auto ws = open(io, sbc->port(), "/ws2sip.new");
    ws->write(boost::asio::buffer(
        std::string("<frame id=\"1\" ack=\"0\"><hello toNumber=\"910\" userName=\"Bob\" userNumber=\"5\" "
                    "userToken=\"t\" /></frame>")));
    std::string welcome;
    while (welcome.find("<welcome") == std::string::npos) welcome = read(*ws);
    const auto sid = attr(welcome, "sid"), key = attr(welcome, "key");
    ASSERT_TRUE(sid && key) << welcome;
    const std::string resume = "/ws2sip." + std::to_string(*sid) + "?key=" + std::to_string(*key);

    // Each round acknowledges what it read: a resume sends what came after, then the new ones.
    uint32_t sent = 0, expected = 1;
    for (int round = 0; round < 200; ++round) {
        ws.reset();
        std::atomic<bool> resumed{false};
        std::thread sender([&] {
            while (!resumed) sbc->sendRT(*sid, "NOTIFY-GLIMVOTE " + std::to_string(++sent) + ":1\n");
        });
        ws = open(io, sbc->port(), resume);
        resumed = true;
        sender.join();
        sbc->sendRT(*sid, "NOTIFY-GLIMVOTE " + std::to_string(++sent) + ":1\n");
        std::string last;
        while (last.find("NOTIFY-GLIMVOTE " + std::to_string(sent) + ":") == std::string::npos) {
            last = read(*ws);
            const auto id = attr(last, "frame id");
            if (!id) continue;
            ASSERT_EQ(*id, expected) << "round " << round << ": a frame missing before " << last;
            ++expected;
        }
        ws->write(boost::asio::buffer("<ack lrfId=\"" + std::to_string(expected - 1) + "\" />"));
        while (read(*ws).rfind("<ack", 0) != 0) {}
    }
    ws.reset();
    sbc.reset();
}

} // namespace
