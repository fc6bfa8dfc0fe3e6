// The media transport's debug commands over live transports: listings without keys, refusals
// without a target, and calls posted to the transport's loop.
#include "../MediaTestSupport/LoopThread.h"
#include "../MediaTestSupport/RecordingAgent.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/MTEDebugPlugin.h"
#include "SBCInfo.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using qv::MTE::MTEDebugPlugin;

// Runs the debug plugin against a real dual transport and reads the effects back from its text
// listings. The transport lives on a loop thread: it is built, inspected and closed through
// loop.run(), while the plugin is called from the test thread. Commands take effect later on that
// loop, so each is followed by an empty run() before the result is checked. The second test looks
// only at the order of log lines during construction.
std::string refusal(const Utils::Result<void, qv::MTE::Error>& done)
{
    return done ? "" : qv::MTE::toString(done.error());
}

TEST(MTEDebugCommandsTest, ListingsAndCommandsReachTheFirstTransport)
{
    MTEDebugPlugin& p = MTEDebugPlugin::instance();
    // No transport exists yet: the listing is empty and commands return an error that names the
    // missing kind.
    EXPECT_EQ(p.p2pList(), "");
    EXPECT_EQ(refusal(p.p2pSetInfo("id:1")), "P2P transport not found");
    EXPECT_EQ(refusal(p.dtStart()), "Dual Transport transport not found");

    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent bridgeAgent, peerAgent;
    auto sbc = std::make_shared<qv::SBCInfo>();
    {
        Utils::MutexLock sbcLock(sbc->lock);
        sbc->sid = 81;
        sbc->mediaKey = 810;
        sbc->localIPv4 = "7F000001";
    }
    auto t = loop.run([&] {
        return qv::MTE::DualRTPTransport::Ptr::adopt(new qv::MTE::DualRTPTransport(loop.loop, sbc, &bridgeAgent,
                                                                                   &peerAgent, 1));
    });
    EXPECT_EQ(p.dtList(), "Dual transport #0 (P2P: stopped, send via: P2B)\r\n");
    EXPECT_NE(p.rtpList().find("Stream for media 1 (type: 1, state: 0, selected: YES, active channel: 0):\n"),
              std::string::npos);
    ASSERT_TRUE(p.dtStart());
    // Queued behind the posted start, this returns only once the start has run; without it the
    // listing could still show the old state.
    loop.run([] {});
    std::string listing = p.p2pList();
    EXPECT_NE(listing.find("    My   info: [id:81,key:********,strm:"), std::string::npos) << listing;
    EXPECT_NE(listing.find("        LAN started: YES, state: DOWN"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("sec:"), std::string::npos) << listing;
    ASSERT_TRUE(p.dtUse(true));
    loop.run([] {});
    EXPECT_EQ(p.dtList(), "Dual transport #0 (P2P: started, send via: P2P)\r\n");
    ASSERT_TRUE(p.p2pSetInfo("id:82,key:820,strm:5,sec:" + std::string(40, 'A')));
    loop.run([] {});
    EXPECT_EQ(loop.run([&] { return t->direct()->peer().id; }), 82u);
    ASSERT_TRUE(p.dtStop());
    loop.run([] {});
    EXPECT_EQ(p.p2pList(), "");
    // Released on the loop thread too, while the loop and the agents it was given still exist.
    loop.run([&] {
        t->close();
        t = nullptr;
    });
    EXPECT_EQ(p.dtList(), "");
}

TEST(MTEDebugCommandsTest, TheDualTransportLogsItsConstructionBeforeItsTransports)
{
    TestSupport::LogCapture log;
    MediaTest::LoopThread loop;
    MediaTest::RecordingAgent bridgeAgent;
    auto sbc = std::make_shared<qv::SBCInfo>();
    auto t = loop.run([&] {
        return qv::MTE::DualRTPTransport::Ptr::adopt(
            new qv::MTE::DualRTPTransport(loop.loop, sbc, &bridgeAgent, nullptr, 1));
    });
    const std::vector<std::string> texts = log.texts();
    const auto at = [&](const std::string& part) {
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].find(part) != std::string::npos) return int(i);
        return -1;
    };
    const int dual = at("::DualRTPTransport(media: 1");
    const int bridge = at("create transport for media 1");
    // at() gives -1 for a missing line, and a dual of -1 would pass the order check below, so both
    // must be found first.
    ASSERT_GE(dual, 0);
    ASSERT_GE(bridge, 0);
    EXPECT_LT(dual, bridge);
    loop.run([&] {
        t->close();
        t = nullptr;
    });
}

} // namespace
