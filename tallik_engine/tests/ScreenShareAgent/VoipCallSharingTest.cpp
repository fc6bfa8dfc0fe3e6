// The leg's screen-sharing agent: installed on the call's screen-sharing engine with the
// conference id, given the call's viewer, and the cursor capture running exactly while the leg
// presents (stopped by the leg's stop too).
#include "ASIO/Processor.h"
#include "Conf/ConfFixture.h"
#include "Conf/QuietLegOwner.h"
#include "DP/Net/SessionMgr.h"
#include "SBCInfo.h"
#include "SSE/EngineSetup.h"
#include "SSE/QVPacket.h"
#include "SSE/ScreenSharingEngine.h"
#include "TKE/Conf/ParticipantsList.h"
#include "TKE/Conf/SessionFlags.h"
#include "TKE/Conf/VoipCall.h"
#include "TKE/EngineThread.h"

#include <gtest/gtest.h>

namespace {

using namespace TKE::Conf;
namespace SF = SessionFlags;

using Owner = ConfTest::QuietLegOwner;

// A fake port that also offers a screen-sharing engine. It only borrows the pointer, so the engine
// must outlive the leg that owns the port.
struct SharingPort : ConfTest::FakeLegPort {
    SharingPort(ConfTest::PortLog& log, qv::ScreenSharingEngine* sse) : FakeLegPort(log), sse(sse) {}
    qv::ScreenSharingEngine* screenSharingEngine() override { return sse; }
    qv::ScreenSharingEngine* sse;
};

struct TestViewer : TKE::UI::VideoViewer {
    TKE::UI::Texture::Ptr createTexture() override { return TKE::UI::Texture::Ptr::adopt(new TKE::UI::Texture()); }
    TKE::UI::CursorShape::Ptr shape()
    {
        m_shareLock.lock();
        auto s = m_share.cursorShape;
        m_shareLock.unlock();
        return s;
    }
};

class VoipCallSharing : public ::testing::Test {
protected:
    VoipCallSharing()
    {
        // The loop runs before the engine is built on it. The engine is given pointers to loop and
        // mgr, which is why both are declared before it.
        loop.start();
        qv::SSE::EngineSetup setup;
        setup.loop = &loop;
        setup.sessions = &mgr;
        sse = std::make_unique<qv::ScreenSharingEngine>(std::make_shared<qv::SBCInfo>(), setup);
        leg = std::make_unique<VoipCall>(&owner, std::make_unique<SharingPort>(port, sse.get()), MediaChoice{});
    }
    ~VoipCallSharing() override
    {
        // The leg goes first because its port and agent refer to the engine, then the engine while
        // its loop still runs, and the loop last.
        leg.reset();
        sse.reset();
        loop.stop(true);
    }
    void present(bool on)
    {
        // The leg takes the wish to share from its owner's flags, so they are set before the sync.
        owner.flags = on ? (SF::audioOn | SF::sharingScreen) : SF::audioOn;
        leg->syncScreenSharing();
    }

    // Not started: the capture's timer is armed on its loop but never fires.
    TKE::EngineThread engineThread;
    ASIO::Processor loop{"SSE-TEST"};
    DP::Net::SessionMgr mgr;
    std::unique_ptr<qv::ScreenSharingEngine> sse;
    ConfTest::PortLog port;
    Owner owner;
    std::unique_ptr<VoipCall> leg;
};

TEST_F(VoipCallSharing, TheAgentSitsOnTheEngineOnceTheConferenceIsKnown)
{
    EXPECT_EQ(leg->ssAgent().facade(), nullptr);
    // The message reaches the leg through the events pointer its port left in the log object. It
    // sets the conference id and puts the agent on the engine.
    port.events->onRTMessage("NOTIFY-CONFERENCE 77");
    EXPECT_EQ(leg->conferenceId(), 77u);
    EXPECT_EQ(leg->ssAgent().facade(), sse.get());
}

TEST_F(VoipCallSharing, AttachingTheAgentsGivesAKnownConferenceItsAgent)
{
    port.events->onRTMessage("NOTIFY-CONFERENCE 77");
    // Takes the agent off again, so the check after attachAgents cannot pass on what the
    // conference message did.
    sse->setAgent(nullptr, 0);
    ASSERT_EQ(leg->ssAgent().facade(), nullptr);
    leg->attachAgents(nullptr);
    EXPECT_EQ(leg->ssAgent().facade(), sse.get());
    leg->stop();
    EXPECT_EQ(leg->ssAgent().facade(), nullptr);
}

TEST_F(VoipCallSharing, TheCursorCaptureRunsWhilePresenting)
{
    present(true);
    EXPECT_EQ(port.count("broadcast 2 1 1 1"), 1u);
    ASSERT_NE(leg->ssAgent().cursorCapture(), nullptr);
    EXPECT_TRUE(leg->ssAgent().cursorCapture()->running());
    present(false);
    EXPECT_EQ(leg->ssAgent().cursorCapture(), nullptr);
    // Presents a second time so that stop meets a running capture and has to end it itself.
    present(true);
    ASSERT_NE(leg->ssAgent().cursorCapture(), nullptr);
    leg->stop();
    EXPECT_EQ(leg->ssAgent().cursorCapture(), nullptr);
}

// The server gives the presenter role to someone else: the own cursor stops going out with it,
// and the leg views the other's screen.
TEST_F(VoipCallSharing, LosingThePresenterRoleStopsTheCursorCapture)
{
    port.sessionId = 5;
    present(true);
    // Session 5 is the leg's own, so this only confirms its role and the capture goes on. The
    // later 9 names someone else.
    port.events->onRTMessage("NOTIFY-BROADCAST-START 5");
    ASSERT_NE(leg->ssAgent().cursorCapture(), nullptr);
    port.events->onRTMessage("NOTIFY-BROADCAST-START 9");
    EXPECT_FALSE(leg->flags() & VoipCall::Presenting);
    EXPECT_EQ(leg->ssAgent().cursorCapture(), nullptr);
    // The leg also withdraws its broadcast, exactly once, although the owner's flags still ask for
    // sharing.
    EXPECT_EQ(port.count("broadcast 2 1 0 0"), 1u);
}

TEST_F(VoipCallSharing, TheViewerGetsTheShapeReceivedBefore)
{
    std::vector<uint8_t> packet;
    qv::SSE::QVPacket::writeCursorShape(packet, 2, 3, {9, 9});
    // No viewer is set yet, so the agent holds the shape until the leg passes one on.
    leg->ssAgent().onQVPropertyChanged(0x452, packet.data(), uint32_t(packet.size()));
    auto viewer = RefObj::Ptr<TestViewer>::adopt(new TestViewer());
    leg->setViewer(viewer);
    ASSERT_TRUE(viewer->shape());
    EXPECT_EQ(viewer->shape()->hotY(), 3);
    leg->setViewer(nullptr);
}

} // namespace
