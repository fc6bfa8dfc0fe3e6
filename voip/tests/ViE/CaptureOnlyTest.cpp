// A capture-only facade (a client without a call) over the running video engine with the test
// camera: the applied camera's frames reach the agent as the own picture and are lent by
// lockFrame(256); a capture callback that keeps frames back lets none through; an empty device
// stops the camera; a facade that goes stops it before its agent hears anything more; a camera
// that cannot open reaches the agent.
#include "../Common/ServiceAside.h"
#include "../ViETestSupport/QuietAgent.h"
#include "Media/Video/TestPattern.h"
#include "ViE/Engine.h"
#include "ViE/Factory.h"
#include "ViE/VideoEngine.h"
#include "VoIPSession.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

using qv::VideoEngine;
using qv::ViE::DevCapability;
using qv::ViE::Device;

namespace {

// Records what the facade reports. Callbacks may come on another thread than the test's, so the
// lock guards the records, and newest() and failures() hand out copies made under it.
class FrameAgent final : public ViETest::QuietAgent {
public:
    void onFramesReady(const std::map<uint32_t, std::shared_ptr<qv::ViE::Frame>>& frames) override
    {
        std::lock_guard lock(m_lock);
        for (const auto& [source, frame] : frames) {
            sources.push_back(source);
            last = frame;
        }
        // Counted after the frame is stored, so a test that has seen a report finds a frame in
        // newest().
        ++reports;
    }
    void onStartCaptureDeviceFailure(const Device& device, const DevCapability&, bool) override
    {
        std::lock_guard lock(m_lock);
        failed.push_back(device.uniqueId());
    }
    std::shared_ptr<qv::ViE::Frame> newest()
    {
        std::lock_guard lock(m_lock);
        return last;
    }
    std::vector<std::string> failures()
    {
        std::lock_guard lock(m_lock);
        return failed;
    }
    // Atomic because the tests poll it without taking the lock.
    std::atomic<int> reports{0};
    std::vector<uint32_t> sources;

private:
    std::mutex m_lock;
    std::shared_ptr<qv::ViE::Frame> last;
    std::vector<std::string> failed;
};

// Keeps back each frame by returning false, and counts them, so a test can tell a running camera
// whose frames are held from a camera that never started.
struct Holding : qv::ViE::CaptureCallback {
    bool process(Media::Video::VideoFrame&) override
    {
        ++seen;
        return false;
    }
    std::atomic<int> seen{0};
};

const Device kCamera("test-pattern-camera", "Test Pattern Camera");
const DevCapability k720p{1280, 720, 30, qv::ViE::PF_I420, 0};

class CaptureOnly : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the other members of the fixture and destroyed
    // after them.
    voiptest::ServiceAside aside; // a video engine of its own
    void SetUp() override
    {
        qv::ViE::Factory::resetForTests();
        qv::ViE::Engine::startup({});
        ASSERT_TRUE(qv::ViE::Engine::instance()->ready());
        facade = std::make_unique<VideoEngine>(session);
        // Both the capture-only mode and the agent are set before a test opens a camera, so the
        // first frame or failure already has somewhere to go.
        facade->setCaptureOnly();
        facade->setAgent(&agent);
    }
    void TearDown() override
    {
        // The facade runs over the engine, so it goes before the engine is shut down. The agent is
        // still alive here for anything reported on the way.
        facade.reset();
        qv::ViE::Engine::shutdown();
        qv::ViE::Factory::resetForTests();
    }
    // Names the camera, then applies it. An empty Device closes the camera that is open.
    void open(const Device& device, const DevCapability& capability)
    {
        facade->setCaptureDevice(device, capability);
        facade->applySettings();
    }

    TestSupport::LogCapture log;
    // As a member it is set before SetUp starts the engine, and it stays set until the fixture is
    // destroyed.
    TestSupport::ScopedEnv camera{"TK_TEST_CAMERA", "1"};
    std::shared_ptr<qv::VoIPSession> session = std::make_shared<qv::VoIPSession>();
    // The facade gets a plain pointer to this agent, so the agent is declared before it and
    // destroyed after it.
    FrameAgent agent;
    std::unique_ptr<VideoEngine> facade;
};

} // namespace

TEST_F(CaptureOnly, TheCamerasFramesReachTheAgentAsTheOwnPictureWithoutACall)
{
    open(kCamera, k720p);
    EXPECT_TRUE(facade->capturing());
    ASSERT_TRUE(TestSupport::waitFor([&] { return agent.reports.load() >= 3; }));
    std::shared_ptr<qv::ViE::Frame> reported = agent.newest();
    ASSERT_TRUE(reported && reported->picture());
    EXPECT_EQ(reported->sourceType(), qv::ViE::kNoSourceType);
    std::shared_ptr<qv::ViE::Frame> lent = facade->lockFrame(qv::ViE::kNoSourceType);
    ASSERT_TRUE(lent && lent->picture());
    EXPECT_EQ(lent->width(), 1280u);
    EXPECT_EQ(lent->height(), 720u);
    // A counter can be read only from a picture that still carries the test pattern, which a blank
    // or foreign one of the right size would not.
    EXPECT_TRUE(Media::Video::TestPattern::ReadCounter(*lent->picture()).has_value()) << "the camera's own picture";
    facade->releaseFrame(lent);
    EXPECT_EQ(facade->lockFrame(0), nullptr) << "no slots without a call";

    open(Device(), DevCapability());
    EXPECT_FALSE(facade->capturing());
    // The last picture is not lent once the camera is closed.
    EXPECT_EQ(facade->lockFrame(qv::ViE::kNoSourceType), nullptr);
    // The count is not reset by the stop, so the reopened camera shows as a number above this one.
    const int stoppedAt = agent.reports.load();
    open(kCamera, k720p);
    ASSERT_TRUE(TestSupport::waitFor([&] { return agent.reports.load() > stoppedAt; })) << "the camera opens again";
    EXPECT_EQ(log.countContaining("LocalCapture["), 2u) << "opened twice, each logged once";
}

TEST_F(CaptureOnly, FramesTheCaptureCallbackKeepsBackNeverReachTheAgent)
{
    auto hold = makeRef<Holding>();
    // Set before the camera opens, so no early frame slips past the callback.
    facade->setCaptureCallback(hold);
    open(kCamera, k720p);
    // Waiting for held frames gives the zero below its meaning: before the camera delivers, it
    // would hold in any case.
    ASSERT_TRUE(TestSupport::waitFor([&] { return hold->seen.load() >= 3; }));
    EXPECT_EQ(agent.reports.load(), 0);
    EXPECT_EQ(facade->lockFrame(qv::ViE::kNoSourceType), nullptr);
    // With the callback gone and the settings applied, frames flow again without the camera being
    // opened anew.
    facade->setCaptureCallback(nullptr);
    facade->applySettings();
    ASSERT_TRUE(TestSupport::waitFor([&] { return agent.reports.load() >= 1; }));
}

TEST_F(CaptureOnly, AFacadeThatGoesStopsTheCameraBeforeItsAgentHearsMore)
{
    open(kCamera, k720p);
    ASSERT_TRUE(TestSupport::waitFor([&] { return agent.reports.load() >= 1; }));
    facade.reset();
    // Read after the facade is gone. The second camera run then leaves time for a late report,
    // which would raise the count above this value.
    const int after = agent.reports.load();
    // The same camera opens again for another facade: the first one's capture has ended.
    facade = std::make_unique<VideoEngine>(session);
    facade->setCaptureOnly();
    FrameAgent other;
    facade->setAgent(&other);
    open(kCamera, k720p);
    ASSERT_TRUE(TestSupport::waitFor([&] { return other.reports.load() >= 3; }));
    EXPECT_EQ(agent.reports.load(), after);
    // The second agent is a local and ends with this body, while the facade lives until TearDown,
    // so the facade must let go of it first.
    facade->setAgent(nullptr);
}

TEST_F(CaptureOnly, ACameraThatCannotOpenReachesTheAgentAndNothingRuns)
{
    open(Device("no-such-camera", "Gone"), k720p);
    EXPECT_FALSE(facade->capturing());
    // Checked without waiting: the failure has to be reported, exactly once, by the time
    // applySettings() returns.
    EXPECT_EQ(agent.failures(), std::vector<std::string>{"no-such-camera"});
    EXPECT_EQ(agent.reports.load(), 0);
}
