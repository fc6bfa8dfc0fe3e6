// A resumed WS2SIP session loses nothing the SBC sends while the new link's upgrade is still being
// answered: a raw client resumes again and again while RT text is sent to its session, and reads
// every frame, in order and without a gap, on the link that resumed.
#include "../../testsupport/TestSupport/DevWebApi.h"
#include "DevService/Sbc/Server.h"
#include "RawLink.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace {

using sbctest::attr;
using sbctest::open;
using sbctest::read;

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
