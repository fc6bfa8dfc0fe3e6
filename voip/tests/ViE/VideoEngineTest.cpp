// The video facade on its own: the setters' rules on the pending settings, the apply log, and the
// link between facade and agent. No dispatcher is registered for these sessions.
#include "../ViETestSupport/QuietAgent.h"
#include "SessionDispatcher.h"
#include "SessionSeam.h"
#include "ViE/VideoDispatch.h"
#include "ViE/VideoEngine.h"
#include "VoIPSession.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using qv::VideoEngine;
using qv::ViE::DevCapability;
using qv::ViE::Device;
using qv::ViE::VideoSize;

namespace {

using NullAgent = ViETest::QuietAgent;

// One session with one facade on it. The order of the members matters: the facade is constructed
// from the session, and the capture starts only after both exist, so it holds what the test itself
// causes.
class VideoFacade : public ::testing::Test {
protected:
    std::shared_ptr<qv::VoIPSession> session = std::make_shared<qv::VoIPSession>();
    VideoEngine facade{session};
    TestSupport::LogCapture log;
};

} // namespace

TEST_F(VideoFacade, WhichSettersMarkTheSettingsDirty)
{
    struct Case {
        const char* name;
        std::function<void(VideoEngine&)> set;
        bool dirty;
    };
    // The setters follow two rules. Render format, overuse handling and tile sizes compare with
    // the pending value and stay clean when it is the same; capture device, capture callback and
    // view layout mark the settings dirty on every accepted call, even with unchanged values.
    const Case cases[] = {
        {"render format unchanged", [](VideoEngine& f) { f.setRenderFormat(qv::ViE::PF_I420); }, false},
        {"render format changed", [](VideoEngine& f) { f.setRenderFormat(qv::ViE::PF_NV12); }, true},
        {"render overuse handling unchanged", [](VideoEngine& f) { f.setRenderOveruseHandling(true); }, false},
        {"capture device unchanged", [](VideoEngine& f) { f.setCaptureDevice({}, {}); }, true},
        {"capture callback none again", [](VideoEngine& f) { f.setCaptureCallback(nullptr); }, true},
        {"tile sizes unchanged", [](VideoEngine& f) { EXPECT_TRUE(f.setTileSizes({}, {}).ok()); }, false},
        {"tile sizes, heights in order",
         [](VideoEngine& f) {
             // The widths run the wrong way, 1280 down to 320, but the heights go up from 180 to
             // 360, and that is enough to be accepted.
             EXPECT_TRUE(f.setTileSizes({1280, 180}, {320, 360}).ok());
         },
         true},
        {"same layout again", [](VideoEngine& f) { EXPECT_TRUE(f.setViewLayout(0, 25, false, false).ok()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A facade of its own for each case, since a dirty mark left by one case would hide a
        // clean result in the next.
        VideoEngine f(session);
        c.set(f);
        EXPECT_EQ(f.dirty(), c.dirty);
    }
}

TEST_F(VideoFacade, RefusedValuesChangeNothing)
{
    // The values just outside the accepted range; 25, its upper end, is accepted further down.
    for (uint32_t streams : {0u, 26u}) {
        const auto refused = facade.setViewLayout(1, streams, false, false);
        ASSERT_FALSE(refused.ok()) << streams;
        EXPECT_EQ(refused.error(), qv::ViE::Error::StreamCountOutOfRange);
        EXPECT_STREQ(toString(refused.error()), "Number of video streams is out of borders");
    }
    // Here the minimum height, 360, is above the maximum, 180.
    const auto order = facade.setTileSizes({640, 360}, {320, 180});
    ASSERT_FALSE(order.ok());
    EXPECT_STREQ(toString(order.error()), "Wrong tile sizes order");
    EXPECT_FALSE(facade.dirty());
    // The refused calls asked for layout 1. The layout is still 0 and conference mode still off,
    // so the stream count is checked before anything is stored.
    EXPECT_EQ(facade.viewLayout(), 0u);
    EXPECT_FALSE(facade.pendingSettings().conferenceMode);
    EXPECT_TRUE(facade.setViewLayout(1, 25, false, false).ok());
    EXPECT_EQ(facade.viewLayout(), 1u);
    EXPECT_TRUE(facade.pendingSettings().conferenceMode);
}

TEST_F(VideoFacade, ApplyLogsWhatChangedOnceAndClearsForceRefresh)
{
    facade.setCaptureDevice(Device("test-pattern-camera", "Test Pattern Camera"), {1280, 720, 30, qv::ViE::PF_I420, 0});
    // The last argument is the force refresh flag, which shows up in the log below and is cleared
    // by the apply.
    EXPECT_TRUE(facade.setViewLayout(1, 9, false, true).ok());
    EXPECT_TRUE(facade.setTileSizes({320, 180}, {1280, 720}).ok());
    facade.applySettings();
    // The whole list is compared, so both the order of the lines and the absence of unchanged
    // settings are fixed. Values are printed as old => new, except force refresh, which prints its
    // value alone.
    const std::vector<std::string> expected = {
        "Updating video settings:",
        " - capture device: [NONE] => [Test Pattern Camera]",
        " - capture capability: [(w=0, h=0, fps=0, fmt=Unknown, rot=0)] => [(w=1280, h=720, fps=30, fmt=I420, rot=0)]",
        " - view layout: [Sidebar] => [Gallery]",
        " - number of receive streams: [25] => [9]",
        " - force refresh: 1",
        " - min tile size: [0,0] => [320,180]",
        " - max tile size: [0,0] => [1280,720]",
        " - conference mode changed: [0] => [1]",
    };
    EXPECT_EQ(log.texts(Log::EVT), expected);
    EXPECT_FALSE(facade.dirty());
    EXPECT_FALSE(facade.pendingSettings().forceRefresh);

    // Empties the capture; otherwise the lines of the first apply would still be there for the
    // next check.
    log.take();
    facade.applySettings(); // nothing set since
    EXPECT_TRUE(log.texts().empty());

    // A device without a name prints NONE; the applied settings are what the channel starts from.
    facade.setCaptureDevice(Device("/dev/video7", ""), {1280, 720, 30, qv::ViE::PF_I420, 0});
    facade.applySettings();
    EXPECT_TRUE(log.has(Log::EVT, " - capture device: [Test Pattern Camera] => [NONE]"));
    VideoEngine::Settings applied;
    // The applied settings are looked up by session, not through the facade, and the call reports
    // whether there were any.
    ASSERT_TRUE(VideoEngine::appliedSettings(session.get(), applied));
    EXPECT_EQ(applied.captureDevice.uniqueId(), "/dev/video7");
    // Set by the first apply; the second changed only the capture device and kept the rest.
    EXPECT_EQ(applied.receiveStreams, 9u);
}

TEST_F(VideoFacade, WhicheverOfAgentAndFacadeGoesFirstBreaksTheLink)
{
    {
        // Destroyed at the end of the block while still attached. The facade must drop its pointer
        // by itself, as nobody calls setAgent(nullptr).
        NullAgent agent;
        facade.setAgent(&agent);
        EXPECT_EQ(facade.agent(), &agent);
    }
    EXPECT_EQ(facade.agent(), nullptr);

    NullAgent agent;
    {
        // A second facade on the same session. While it lives, withAgent() reaches the agent
        // attached to it.
        VideoEngine other(session);
        other.setAgent(&agent);
        int calls = 0;
        VideoEngine::withAgent(session.get(), [&](VideoEngine::Agent& a) {
            EXPECT_EQ(&a, &agent);
            ++calls;
        });
        // The count can be read right away because withAgent() runs the function before it
        // returns.
        EXPECT_EQ(calls, 1);
    }
    // The facade went first: the agent is unattached; the session's older facade serves again.
    int calls = 0;
    // The older facade lost its agent in the first block, and the agent is not handed over from
    // the destroyed one, so the function is not called.
    VideoEngine::withAgent(session.get(), [&](VideoEngine::Agent&) { ++calls; });
    EXPECT_EQ(calls, 0);
    facade.setAgent(&agent);
    VideoEngine::withAgent(session.get(), [&](VideoEngine::Agent& a) {
        EXPECT_EQ(&a, &agent);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
}

namespace {

// A session's dispatcher that keeps what it is handed, found through a seam of the test's own.
class KeepingDispatch final : public qv::SessionDispatcher, public qv::ViE::VideoDispatch {
public:
    void onVideoStreamsChanged() override {}
    void onVideoStreamingStatusChanged(bool) override {}
    void onPresentersChainChanged(int32_t, const std::vector<uint32_t>&, uint32_t) override {}
    void onVideoPresentersStackUpdated(uint32_t, uint32_t) override {}
    void onVideoRewindingEnded() override {}
    void onVideoOveruseDetected(uint32_t) override {}
    void onStartCaptureDeviceFailure(const Device&, const DevCapability&, bool) override {}
    // Keeps the last applied settings. videoSettings() hands them out again, which is how they
    // survive the facade that applied them.
    void setVideoSettings(const VideoEngine::Settings& s) override { settings = s; }
    VideoEngine::Settings videoSettings() const override { return settings; }
    qv::MediaEngine::Ptr getEngine(int32_t) const override { return nullptr; }
    VideoEngine::Settings settings;
};

// Answers with the same dispatcher for whichever session asks, and with nothing for the other
// lookups.
class OneDispatchSeam final : public qv::SessionSeam {
public:
    explicit OneDispatchSeam(std::shared_ptr<KeepingDispatch> d) : m_dispatch(std::move(d)) {}
    qv::RTFilter* rtFilter(qv::VoIPSession&) const override { return nullptr; }
    qv::SessionRecords sessions(qv::VoIPSession&) const override { return {}; }
    void enableLevels(qv::VoIPSession&, bool) const override {}
    Utils::Mutex* speakersLock(qv::VoIPSession&) const override { return nullptr; }
    std::shared_ptr<qv::SessionDispatcher> dispatcher(const std::shared_ptr<qv::VoIPSession>&) const override
    {
        return m_dispatch;
    }

private:
    std::shared_ptr<KeepingDispatch> m_dispatch;
};

} // namespace

TEST(VideoFacadeWithDispatcher, ApplyComparesWithTheDispatchersCurrentSettings)
{
    // The seam is shared by the whole process, so the one in place is kept here and installed
    // again at the end.
    const auto before = qv::SessionSeam::current();
    auto dispatch = std::make_shared<KeepingDispatch>();
    qv::SessionSeam::install(std::make_shared<OneDispatchSeam>(dispatch));
    TestSupport::LogCapture log;
    auto session = std::make_shared<qv::VoIPSession>();
    const Device camera("test-pattern-camera", "Test Pattern Camera");
    const DevCapability hd{1280, 720, 30, qv::ViE::PF_I420, 0};
    {
        // Gone at the end of the block: from then on only the dispatcher holds the applied camera.
        VideoEngine first(session);
        first.setCaptureDevice(camera, hd);
        first.applySettings();
    }
    EXPECT_EQ(dispatch->settings.captureDevice, camera);

    // A facade made for the session later starts from what the dispatcher holds.
    log.take();
    VideoEngine second(session);
    // The same camera again makes the settings dirty, but it equals what the dispatcher holds, so
    // no capture line is expected below. The 25 streams of the next call are the default and add
    // no line either.
    second.setCaptureDevice(camera, hd);
    EXPECT_TRUE(second.setViewLayout(VideoEngine::Gallery, 25, false, false).ok());
    second.applySettings();
    const std::vector<std::string> expected = {
        "Updating video settings:",
        " - view layout: [Sidebar] => [Gallery]",
        " - conference mode changed: [0] => [1]",
    };
    EXPECT_EQ(log.texts(Log::EVT), expected);
    // The checks before this are all EXPECTs, so a failed one still lets the test reach this line
    // and later tests get the former seam.
    qv::SessionSeam::install(before);
}
