// The product's leg port shares a screen. With the screen-sharing engine's facade factory
// installed, every call client's session has a screen-sharing engine: the leg installs its agent
// on it once the conference is known and hands it the viewer the session gave; the signalling's
// calls of the session's facade (the data network's endpoint as text, the broadcaster) then carry
// A's Xvfb desktop to B's viewer, until the broadcaster goes. Without the factory, or with no loop
// to run an engine on, a leg has no engine and still takes the conference.
// gtest first: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include "../../../voip/tests/SSEIntegration/DataNetHost.h"
#include "ASIO/Processor.h"
#include "Conf/QuietLegOwner.h"
#include "ConferenceView.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/SessionMgr.h"
#include "FacadeFactory.h"
#include "QVDesktopCapture.h"
#include "QVDesktopCaptureThread.h"
#include "SILConfig.h"
#include "SSE/EngineSetup.h"
#include "SSE/ScreenFacadeFactory.h"
#include "SSE/SessionScreen.h"
#include "TKE/Conf/ParticipantsList.h"
#include "TKE/Conf/SessionFlags.h"
#include "TKE/Conf/VoIPLegPort.h"
#include "TKE/Conf/VoipCall.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitFor.h"

#include <future>
#include <memory>
#include <vector>

// Xlib last: its CursorShape constant would hide the viewer's type.
#include "QVCaptureTest/XvfbDisplay.h"
#undef CursorShape

namespace {

using namespace TKE::Conf;
using ShareTest::ConferenceView;
using ShareTest::near;
using TestSupport::waitFor;
namespace SF = SessionFlags;

constexpr int32_t kW = 640, kH = 360;

using Owner = ConfTest::QuietLegOwner;

// The facade factory in place for one test; the one before comes back.
struct ScopedScreenFactory {
    explicit ScopedScreenFactory(const qv::SSE::EngineSetup& setup) : before(qv::FacadeFactory::current())
    {
        qv::SSE::ScreenFacadeFactory::install(setup);
    }
    ~ScopedScreenFactory() { qv::FacadeFactory::install(before); }
    std::shared_ptr<qv::FacadeFactory> before;
};

// A leg over the product's port, as a call session makes it.
struct Leg {
    Leg()
        : port(new VoIPLegPort()),
          call(std::make_unique<VoipCall>(&owner, std::unique_ptr<LegPort>(port), MediaChoice{}))
    {}
    // The conference's text as the client hands it to the leg.
    void rt(const std::string& text) { port->onRTMessage(text); }
    // The session's screen-sharing facade, as the signalling calls it.
    qv::ScreenFacade& facade() { return *port->getScreenSharingEngine(); }

    Owner owner;
    VoIPLegPort* port; // owned by call
    std::unique_ptr<VoipCall> call;
};

TEST(LegPortShare, WithoutTheFactoryOrAnEngineLoopTheLegHasNoScreenSharingEngine)
{
    TestSupport::LogCapture& log = TestSupport::LogCapture::get();
    {
        Leg leg;
        EXPECT_EQ(leg.port->screenSharingEngine(), nullptr);
        leg.rt("NOTIFY-CONFERENCE 42");
        EXPECT_EQ(leg.call->conferenceId(), 42u);
        EXPECT_EQ(leg.call->ssAgent().facade(), nullptr);
    }
    // The process-wide loop is the VoIP service's, which does not run here.
    ScopedScreenFactory factory({});
    log.clear();
    Leg leg;
    EXPECT_EQ(leg.port->getScreenSharingEngine(), nullptr);
    EXPECT_EQ(leg.port->screenSharingEngine(), nullptr);
    EXPECT_TRUE(log.has(Log::FLT, "SSE: no screen-sharing engine for the session"));
    leg.rt("NOTIFY-CONFERENCE 42");
    EXPECT_EQ(leg.call->ssAgent().facade(), nullptr);
}

TEST(LegPortShare, AnEndpointThatIsNoAddressIsTheUnspecifiedOne)
{
    using qv::SSE::SessionScreen;
    EXPECT_EQ(SessionScreen::endpointOf({"127.0.0.1", 4000}),
              qv::ScreenSharingEngine::Endpoint(boost::asio::ip::make_address("127.0.0.1"), 4000));
    EXPECT_EQ(SessionScreen::endpointOf({"::1", 4001}).address().to_string(), "::1");
    EXPECT_EQ(SessionScreen::endpointOf({"dp.example", 4000}), qv::ScreenSharingEngine::Endpoint());
    EXPECT_EQ(SessionScreen::endpointOf({"", 0}), qv::ScreenSharingEngine::Endpoint());
}

class LegPortShareRun : public ::testing::Test {
protected:
    LegPortShareRun()
    {
        sseLoop.start();
        setup.loop = &sseLoop;
        setup.sessions = &mgr;
        setup.allowPlain = true;
        factory = std::make_unique<ScopedScreenFactory>(setup);
        a = std::make_unique<Leg>();
        b = std::make_unique<Leg>();
        if (!x.ok()) return;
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
    ~LegPortShareRun() override
    {
        // The legs let go of their agents, the ports of their engines.
        a.reset();
        b.reset();
        EXPECT_TRUE(waitFor([&] {
            std::promise<bool> gone;
            sseLoop.post([&] {
                mgr.doClearFreeList();
                gone.set_value(DP::Net::SessionImpl::liveCount() == 0);
            });
            return gone.get_future().get();
        }));
        sseLoop.stop(true);
        factory.reset();
        if (capture) {
            capture->stop();
            QVCapture::QVDesktopCaptureThread::setInstance(nullptr);
            capture->release();
        }
    }

    QVCaptureTest::XvfbDisplay x{std::to_string(kW) + "x" + std::to_string(kH) + "x24"};
    QVCapture::QVDesktopCaptureThread* capture = nullptr;
    SSETest::DataNetHost dn{std::chrono::seconds(10)};
    ASIO::Processor sseLoop{"SSE-TEST"};
    DP::Net::SessionMgr mgr;
    qv::SSE::EngineSetup setup;
    std::unique_ptr<ScopedScreenFactory> factory;
    RefObj::Ptr<ConferenceView> viewer = RefObj::Ptr<ConferenceView>::adopt(new ConferenceView());
    std::unique_ptr<Leg> a, b;
};

TEST_F(LegPortShareRun, BsLegShowsTheDesktopAsLegPresentsItThroughTheSessionsScreenFacade)
{
    ASSERT_TRUE(x.ok());
    ASSERT_TRUE(dn.trusted);
    TestSupport::LogCapture& log = TestSupport::LogCapture::get();
    log.clear();
    for (Leg* leg : {a.get(), b.get()}) ASSERT_NE(leg->port->screenSharingEngine(), nullptr);
    EXPECT_NE(a->port->screenSharingEngine(), b->port->screenSharingEngine()) << "one engine per session";

    // B's session hands its window's viewer to the leg; the conference puts the agents on the engines.
    viewer->start();
    b->call->setViewer(viewer);
    for (Leg* leg : {a.get(), b.get()}) {
        leg->rt("NOTIFY-CONFERENCE 42");
        EXPECT_EQ(leg->call->ssAgent().facade(), leg->port->screenSharingEngine());
    }

    // A presents; the signalling starts both sessions' screen media at the data network and names
    // A (session 1) the broadcaster.
    a->owner.flags = SF::audioOn | SF::sharingScreen;
    a->call->syncScreenSharing();
    EXPECT_TRUE(a->call->flags() & VoipCall::Presenting);
    b->rt("NOTIFY-BROADCAST-START 1");
    EXPECT_TRUE(b->owner.remotePresenter);
    const qv::MediaEndpoint server{"127.0.0.1", static_cast<uint16_t>(dn.net->port())};
    uint32_t session = 1;
    for (Leg* leg : {a.get(), b.get()}) {
        ASSERT_TRUE(leg->facade().onStart(session++, server, {}, dn.pin, "localhost"));
        leg->facade().onBroadcasterChanged(1, 0);
    }
    ASSERT_TRUE(waitFor([&] { return viewer->size() == std::make_pair(uint32_t(kW), uint32_t(kH)); }))
        << "images " << viewer->images();
    ASSERT_TRUE(waitFor([&] { return near(viewer->rgb(160, 125), 0xFF, 0x80, 0x00); }))
        << "the box, seen " << viewer->rgb(160, 125)[0] << "," << viewer->rgb(160, 125)[1];
    EXPECT_TRUE(near(viewer->rgb(20, 20), 0x80, 0x80, 0x80));

    // A stops: no broadcaster, B's stream stops and B's session hears that the presenter went.
    a->owner.flags = SF::audioOn;
    a->call->syncScreenSharing();
    for (Leg* leg : {a.get(), b.get()}) leg->facade().onBroadcasterChanged(0, 0);
    b->rt("NOTIFY-BROADCAST-REJECT 1");
    EXPECT_FALSE(b->owner.remotePresenter);
    EXPECT_TRUE(waitFor([&] { return log.has(Log::DBG, "TKE::Conf::SSAgent::onQVStreamStopped()"); }));
    for (Leg* leg : {a.get(), b.get()}) leg->facade().stop();
    const int shown = viewer->images();
    b->call->setViewer(nullptr);
    EXPECT_EQ(viewer->images(), shown);
}

} // namespace
