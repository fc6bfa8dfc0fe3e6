// Screen sharing between two clients of one conference in one process: presenter A shares the
// screen of an Xvfb of the test's own through the X11 capture thread, B views it; both run the
// call's screen-sharing agent over a screen-sharing engine against devservice's data network on
// loopback. B's viewer is handed A's desktop (a known box found in it), A's cursor shape and A's
// cursor position as the pointer moves on A's display; when A stops presenting, B's images stop.
// Once more with direct links blocked, through the media gateway of devservice's conference bridge.
// gtest first: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include "../../../voip/tests/SSEIntegration/DataNetHost.h"
#include "ConferenceView.h"
#include "ASIO/Processor.h"
#include "DP/Net/SessionImpl.h"
#include "Log/Levels.h"
#include "DP/Net/SessionMgr.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "QVDesktopCapture.h"
#include "QVDesktopCaptureThread.h"
#include "SBCInfo.h"
#include "SILConfig.h"
#include "SSE/EngineSetup.h"
#include "SSE/ScreenSharingEngine.h"
#include "TKE/Conf/SSAgent.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <future>
#include <mutex>

// Xlib last: its CursorShape constant would hide the viewer's type.
#include "QVCaptureTest/XvfbDisplay.h"
#undef CursorShape

namespace {

using namespace std::chrono_literals;
using qv::ScreenSharingEngine;
using TestSupport::waitFor;
using TKE::Conf::CursorCapture;
using TKE::Conf::SSAgent;

constexpr int32_t kW = 640, kH = 360;

using ShareTest::ConferenceView;
using ShareTest::near;

class ShareProof : public ::testing::Test {
protected:
    // startTlsWindow: how long the data network waits for StartTLS before Ready goes out in the clear.
    explicit ShareProof(std::chrono::milliseconds startTlsWindow = 10s) : dn(startTlsWindow)
    {
        sseLoop.start();
        engineA.start();
        engineB.start();
        for (int i = 0; i < 2; ++i) {
            qv::SSE::EngineSetup setup;
            setup.loop = &sseLoop;
            setup.sessions = &mgr;
            setup.allowPlain = true;
            sbcs.push_back(std::make_shared<qv::SBCInfo>());
            facades.push_back(std::make_unique<ScreenSharingEngine>(sbcs.back(), setup));
        }
        agentB.setViewer(viewer);
        if (!x.ok()) return;
        // A's desktop: a grey background with an orange box.
        const ::Window background = x.window("Desktop", 0, 0, kW, kH, 0x808080);
        x.fill(background, kW, kH, 0x808080);
        const ::Window box = x.window("Box", 100, 80, 120, 90, 0xFF8000);
        x.fill(box, 120, 90, 0xFF8000);

        capture = QVCapture::QVDesktopCaptureThread::create(nullptr, 40);
        QVCapture::QVDesktopCaptureThread::setInstance(capture);
        capture->capture()->updateLists();
        capture->capture()->mainConfig()->setMonitor(1);
        capture->start();
    }
    ~ShareProof() override
    {
        leave();
        EXPECT_TRUE(waitFor([&] {
            std::promise<bool> gone;
            sseLoop.post([&] {
                mgr.doClearFreeList();
                gone.set_value(DP::Net::SessionImpl::liveCount() == 0);
            });
            return gone.get_future().get();
        }));
        sseLoop.stop(true);
        agentB.setViewer(nullptr);
        engineA.stop(true);
        engineB.stop(true);
        if (capture) {
            capture->stop();
            QVCapture::QVDesktopCaptureThread::setInstance(nullptr);
            capture->release();
        }
    }

    // Both leave the conference (again: nothing).
    void leave()
    {
        onEngineA([&] { agentA.stopCursorCapture(); });
        for (auto& f : facades) f->setAgent(nullptr, 0);
        facades.clear();
    }

    // Runs fn on A's engine thread (where its cursor capture's timer lives) and waits.
    template <class F>
    void onEngineA(F fn)
    {
        std::promise<void> done;
        boost::asio::post(engineA.ioContext(), [&] {
            fn();
            done.set_value();
        });
        done.get_future().wait();
    }

    void join(uint64_t conference)
    {
        const ScreenSharingEngine::Endpoint rx(boost::asio::ip::make_address("127.0.0.1"), dn.net->port());
        SSAgent* agents[] = {&agentA, &agentB};
        for (size_t i = 0; i < facades.size(); ++i) {
            facades[i]->setAgent(agents[i], conference);
            facades[i]->OnStart(static_cast<uint32_t>(i + 1), rx, {}, dn.pin, "localhost");
            facades[i]->onBroadcasterChanged(1, 0);
        }
    }

    // A presents its desktop and cursor to B, then stops.
    void shareAndView()
    {
        ASSERT_TRUE(x.ok());
        ASSERT_TRUE(dn.trusted);
        TestSupport::LogCapture& log = TestSupport::LogCapture::get();
        log.clear();
        viewer->start();
        join(42);

        ASSERT_TRUE(waitFor([&] { return viewer->size() == std::make_pair(uint32_t(kW), uint32_t(kH)); }))
            << "images " << viewer->images();
        ASSERT_TRUE(waitFor([&] { return near(viewer->rgb(160, 125), 0xFF, 0x80, 0x00); }))
            << "the box, seen " << viewer->rgb(160, 125)[0] << "," << viewer->rgb(160, 125)[1];
        EXPECT_TRUE(near(viewer->rgb(20, 20), 0x80, 0x80, 0x80));

        // A presents: its cursor capture sends the pointer's place on A's display, and its shape.
        cursorSink = std::make_unique<CursorCapture::Engine>(*facades[0]);
        onEngineA([&] { agentA.startCursorCapture(*cursorSink); });
        for (const auto& [px, py] : {std::pair{300, 200}, std::pair{40, 310}}) {
            XWarpPointer(x.dpy, 0, x.root(), 0, 0, 0, 0, px, py);
            XSync(x.dpy, False);
            EXPECT_TRUE(waitFor([&, px = px, py = py] { return viewer->nextCursorPos() == std::make_pair(px, py); }))
                << "cursor at " << px << "," << py;
        }
        ASSERT_TRUE(waitFor([&] { return viewer->shape() != nullptr; }));
        const std::vector<uint8_t>& png = viewer->shape()->image();
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 4), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));

        // A stops presenting: B's stream stops and no image follows.
        onEngineA([&] { agentA.stopCursorCapture(); });
        for (auto& f : facades) f->onBroadcasterChanged(0, 0);
        EXPECT_TRUE(waitFor([&] { return log.has(Log::DBG, "TKE::Conf::SSAgent::onQVStreamStopped()"); }));
        const int shown = viewer->images();
        // Letting go of B's agent waits for what the engine's threads were still telling it.
        facades[1]->setAgent(nullptr, 0);
        EXPECT_EQ(viewer->images(), shown);
    }

    QVCaptureTest::XvfbDisplay x{std::to_string(kW) + "x" + std::to_string(kH) + "x24"};
    QVCapture::QVDesktopCaptureThread* capture = nullptr;
    SSETest::DataNetHost dn;
    ASIO::Processor sseLoop{"SSE-TEST"};
    ASIO::Processor engineA{"ENGINE-A"};
    ASIO::Processor engineB{"ENGINE-B"};
    DP::Net::SessionMgr mgr;
    RefObj::Ptr<ConferenceView> viewer = RefObj::Ptr<ConferenceView>::adopt(new ConferenceView());
    SSAgent agentA{&engineA.ioContext()};
    SSAgent agentB{&engineB.ioContext()};
    std::vector<std::shared_ptr<qv::SBCInfo>> sbcs;
    std::vector<std::unique_ptr<ScreenSharingEngine>> facades;
    std::unique_ptr<CursorCapture::Engine> cursorSink;
};

TEST_F(ShareProof, BSeesADesktopAndCursorUntilAStops)
{
    shareAndView();
}

// Direct links blocked: every client's data-network link goes through the calls' media gateway of
// devservice's conference bridge.
class GatewayShareProof : public ShareProof {
protected:
    // The tunnel carries no StartTLS: the server's Ready comes after a short window.
    GatewayShareProof() : ShareProof(300ms)
    {
        for (auto& sbc : sbcs) {
            Utils::MutexLock lock(sbc->lock);
            sbc->gatewayUrl = "ws://127.0.0.1:" + std::to_string(gateway.port()) + "/";
        }
    }
    ~GatewayShareProof() override { leave(); } // before the gateway goes

    const TestSupport::ScopedEnv onlyGateway{"ZN_FORCE_USE_GW", "YES"};
    DevService::Media::ConferenceBridge bridge;
    DevService::Media::RtpGateway gateway{bridge};
};

TEST_F(GatewayShareProof, TheConferenceBridgesGatewayCarriesTheShare)
{
    shareAndView();
    const auto g = gateway.view();
    const std::string server = "127.0.0.1:" + std::to_string(dn.net->port());
    EXPECT_GE(std::count(g.tunnels.begin(), g.tunnels.end(), server), 2) << "each client's server link";
    EXPECT_GT(g.tunnelBytesOut, 0u);
}

} // namespace
