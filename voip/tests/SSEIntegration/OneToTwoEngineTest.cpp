// One presenter and two viewers, each a screen-sharing facade with a recording agent, on one
// engine loop of their own, against devservice's data-network server on loopback (server links by
// StartTLS with the certificate pinned as signalling would; devservice's system proxy speaks no
// TLS, so plain links to it are allowed); the presenter's desktop comes from a fake capture thread. What the call layer would see: every viewer's agent
// gets the decoded screen, the cursor positions and the cursor shape; a new broadcaster switches
// the streams.
#include "FakeCaptureThread.h"
#include "RecordingAgent.h"
#include "DataNetHost.h"

#include "ASIO/Processor.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/SessionMgr.h"
#include "SBCInfo.h"
#include "SSE/Engine.h"
#include "SSE/ParticipantStream.h"
#include "SSE/EngineSetup.h"
#include "SSE/QVPacket.h"
#include "SSE/ScreenSharingEngine.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

namespace {

using namespace std::chrono_literals;
using qv::ScreenSharingEngine;
using SSETest::RecordingAgent;
using TestSupport::waitFor;

// A flat picture with a box whose place depends on frame: palette tiles only, so a viewer shows
// the source reduced to five bits a channel.
std::vector<uint8_t> picture(int32_t w, int32_t h, int32_t frame)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const bool box = x >= 8 * frame && x < 8 * frame + 40 && y >= 20 && y < 60;
            p[0] = box ? 40 : 230;
            p[1] = box ? 120 : 230;
            p[2] = box ? 200 : 230 - 20 * (frame % 2);
            p[3] = 255;
        }
    return px;
}

} // namespace

class EngineOneToTwo : public ::testing::Test {
protected:
    // startTlsWindow: how long the server waits for StartTLS before Ready goes out in the clear.
    explicit EngineOneToTwo(uint32_t presenterMode = 1, std::chrono::milliseconds startTlsWindow = 10s)
        : dn(startTlsWindow)
    {
        loop.start();
        EXPECT_TRUE(dn.trusted);
        for (int i = 0; i < 3; ++i) {
            qv::SSE::EngineSetup setup;
            setup.loop = &loop;
            setup.sessions = &mgr;
            setup.allowPlain = true;
            if (i == 0) {
                setup.hostMode = presenterMode;
                setup.whiteBoardWidth = 320;
                setup.whiteBoardHeight = 200;
            }
            sbcs.push_back(std::make_shared<qv::SBCInfo>());
            facades.push_back(std::make_unique<ScreenSharingEngine>(sbcs.back(), setup));
        }
    }
    ~EngineOneToTwo() override
    {
        facades.clear();
        // Released sessions reach the free list on the loop; clear it until all are gone.
        EXPECT_TRUE(waitFor([&] {
            std::promise<bool> gone;
            loop.post([&] {
                mgr.doClearFreeList();
                gone.set_value(DP::Net::SessionImpl::liveCount() == 0);
            });
            return gone.get_future().get();
        }));
        loop.stop(true);
    }

    void startAll(uint64_t conference, uint32_t broadcaster)
    {
        const ScreenSharingEngine::Endpoint rx(boost::asio::ip::make_address("127.0.0.1"), dn.net->port());
        for (size_t i = 0; i < facades.size(); ++i) {
            facades[i]->setAgent(&agents[i], conference);
            facades[i]->OnStart(static_cast<uint32_t>(i + 1), rx, {}, pin, "localhost");
            facades[i]->onBroadcasterChanged(broadcaster, 0);
        }
    }

    SSETest::FakeCaptureThread capture;
    SSETest::DataNetHost dn;
    const std::string& pin = dn.pin;
    ASIO::Processor loop{"SSE-TEST"};
    DP::Net::SessionMgr mgr;
    RecordingAgent agents[3];
    std::vector<std::shared_ptr<qv::SBCInfo>> sbcs; // each call's border-controller record
    std::vector<std::unique_ptr<ScreenSharingEngine>> facades;
};

TEST_F(EngineOneToTwo, ViewersAgentsGetThePresentersScreenCursorAndShape)
{
    constexpr int32_t kW = 200, kH = 120;
    capture.show(picture(kW, kH, 0), kW, kH);
    startAll(42, 1);
    ASSERT_TRUE(waitFor([&] { return capture.listeners() == 1; })) << "the presenter listens to the capture thread";
    std::vector<uint8_t> screen;
    for (int32_t frame = 1; frame <= 5; ++frame) {
        screen = picture(kW, kH, frame);
        capture.show(screen, kW, kH);
        for (int v : {1, 2})
            ASSERT_TRUE(waitFor([&] { return agents[v].shows(screen, kW, kH); }))
                << "viewer " << v + 1 << " at frame " << frame << ", images " << agents[v].seen().images;
    }
    for (int v : {1, 2}) EXPECT_EQ(agents[v].seen().startedFor, static_cast<uint32_t>(v + 1));
    EXPECT_EQ(agents[0].seen().images, 0);
    // The screen stays still: no frame follows, but the statistics tick hands the last picture again.
    const int32_t shown = agents[1].seen().images;
    EXPECT_TRUE(waitFor([&] { return agents[1].seen().images > shown; }));
    EXPECT_TRUE(agents[1].shows(screen, kW, kH));

    facades[0]->setCursorPositions({{16, 32}, {17, 33}});
    std::vector<uint8_t> shape;
    qv::SSE::QVPacket::writeCursorShape(shape, 3, 4, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_TRUE(facades[0]->setStreamProperty(qv::SSE::QVPacket::kCursorShape, shape.data(),
                                              static_cast<uint32_t>(shape.size())));
    EXPECT_FALSE(facades[1]->setStreamProperty(qv::SSE::QVPacket::kCursorShape, shape.data(),
                                               static_cast<uint32_t>(shape.size())))
        << "a viewer has no host stream";
    for (int v : {1, 2}) {
        ASSERT_TRUE(waitFor([&] {
            const auto s = agents[v].seen();
            return s.cursors.size() == 2 && s.property == shape;
        })) << "viewer "
            << v + 1;
        const auto s = agents[v].seen();
        EXPECT_EQ(s.cursors[1].x, 17);
        EXPECT_EQ(s.cursors[1].y, 33);
        EXPECT_EQ(s.propertyId, qv::SSE::QVPacket::kCursorShape);
    }

    // Detaching the agents, or destroying the facade while it shows a screen, tells each agent
    // its stream stopped, once, before the call returns.
    facades[0]->setAgent(nullptr, 0);
    facades[1]->setAgent(nullptr, 0);
    facades[2].reset();
    for (auto& a : agents) EXPECT_EQ(a.seen().stopped, 1);
    facades[1]->setAgent(nullptr, 0);
    EXPECT_EQ(agents[1].seen().stopped, 1) << "removing it again does nothing";
    EXPECT_TRUE(waitFor([&] { return capture.listeners() == 0; }));
}

TEST_F(EngineOneToTwo, ANewBroadcasterSwitchesTheStreams)
{
    constexpr int32_t kW = 96, kH = 64;
    const std::vector<uint8_t> screen = picture(kW, kH, 2);
    capture.show(screen, kW, kH);
    startAll(43, 1);
    ASSERT_TRUE(waitFor([&] { return agents[1].shows(screen, kW, kH) && agents[2].shows(screen, kW, kH); }));
    for (auto& f : facades) f->onBroadcasterChanged(2, 0);
    // The first presenter's stream stopped; it and the third participant now view the second.
    ASSERT_TRUE(waitFor([&] { return agents[0].seen().images > 0 && agents[2].seen().stopped == 1; }));
    EXPECT_TRUE(waitFor([&] { return agents[0].shows(screen, kW, kH); }));
    EXPECT_EQ(agents[0].seen().stopped, 1);
    EXPECT_TRUE(waitFor([&] { return capture.listeners() == 1; }));
    // Nobody broadcasting: no stream is current anywhere.
    for (auto& f : facades) f->onBroadcasterChanged(0, 0);
    EXPECT_TRUE(waitFor([&] { return capture.listeners() == 0; }));
}

// Direct DP connections are blocked: the calls' media gateway tunnels every one of them.
class GatewayOneToTwo : public EngineOneToTwo {
protected:
    // The tunnel carries no StartTLS: the server's Ready comes after a short window.
    GatewayOneToTwo() : EngineOneToTwo(1, 300ms)
    {
        for (auto& sbc : sbcs) {
            Utils::MutexLock lock(sbc->lock);
            sbc->gatewayUrl = "ws://127.0.0.1:" + std::to_string(gateway.port()) + "/";
        }
    }
    ~GatewayOneToTwo() override { facades.clear(); } // before the gateway goes

    const TestSupport::ScopedEnv onlyGateway{"ZN_FORCE_USE_GW", "YES"};
    DevService::Media::ConferenceBridge bridge;
    DevService::Media::RtpGateway gateway{bridge};
};

TEST_F(GatewayOneToTwo, TheGatewayCarriesTheShareWhenDirectConnectionsAreBlocked)
{
    constexpr int32_t kW = 96, kH = 64;
    const std::vector<uint8_t> screen = picture(kW, kH, 3);
    capture.show(screen, kW, kH);
    startAll(44, 1);
    for (int v : {1, 2}) ASSERT_TRUE(waitFor([&] { return agents[v].shows(screen, kW, kH); })) << "viewer " << v + 1;
    const auto g = gateway.view();
    const std::string server = "127.0.0.1:" + std::to_string(dn.net->port());
    EXPECT_GE(std::count(g.tunnels.begin(), g.tunnels.end(), server), 3) << "each facade's server connection";
    EXPECT_GE(g.forwardMyIp, 3u);
    EXPECT_GT(g.tunnelBytesOut, 0u);
}

class WhiteBoardOneToTwo : public EngineOneToTwo {
protected:
    WhiteBoardOneToTwo() : EngineOneToTwo(2) {}
};

TEST_F(WhiteBoardOneToTwo, AViewersStrokeOnThePresentersWhiteboardReachesEveryone)
{
    startAll(44, 1);
    const std::vector<uint8_t> white(320 * 200 * 4, 0xFF);
    for (int v : {1, 2}) ASSERT_TRUE(waitFor([&] { return agents[v].shows(white, 320, 200); })) << "viewer " << v + 1;
    EXPECT_EQ(capture.listeners(), 0u) << "a whiteboard presenter captures nothing";
    EXPECT_GE(agents[0].seen().painters, 1);

    // Through the test hook: the first viewer asks for a painter and draws.
    auto* viewer = dynamic_cast<qv::SSE::ParticipantStream*>(facades[1]->engine().currentStream());
    ASSERT_NE(viewer, nullptr);
    viewer->requestPainterID(1);
    ASSERT_TRUE(waitFor([&] { return viewer->painter() != nullptr; }));
    WhiteBoard::RemotePainter& mine = *viewer->painter();
    mine.beginStroke(40, 50, 0xFF0000FFu);
    mine.extendStroke(200, 50);
    for (int v : {1, 2})
        EXPECT_TRUE(waitFor([&] { return agents[v].pixel(120, 50) != 0xFFFFFFFFu && agents[v].pixel(120, 50) != 0; }))
            << "viewer " << v + 1 << " shows the stroke";
    EXPECT_TRUE(waitFor([&] { return agents[0].seen().whiteBoardChanges > 0; }));
    EXPECT_TRUE(waitFor([&] { return agents[1].seen().whiteBoardChanges > 0; })) << "the presenter's commit";

    // The viewer's arrow, in the first painter's red, reaches the other viewer through the
    // presenter's picture, and moves there.
    EXPECT_EQ(mine.arrowColour(), qv::SSE::ParticipantStream::kFirstArrowColour);
    // Off-white within the codec's error is still the background.
    const auto shown = [&](int32_t x, int32_t y) {
        const uint32_t p = agents[2].pixel(x, y);
        return (p & 0xFFu) < 0x80u || ((p >> 8) & 0xFFu) < 0x80u || ((p >> 16) & 0xFFu) < 0x80u;
    };
    mine.moveMyArrow(160, 140);
    EXPECT_TRUE(waitFor([&] { return shown(160, 140); })) << "the arrow";
    mine.moveMyArrow(250, 140);
    EXPECT_TRUE(waitFor([&] { return shown(250, 140) && !shown(160, 140); })) << "the moved arrow";
    ASSERT_TRUE(mine.dellMyArrow());
    EXPECT_TRUE(waitFor([&] { return !shown(250, 140); })) << "the removed arrow";
}
