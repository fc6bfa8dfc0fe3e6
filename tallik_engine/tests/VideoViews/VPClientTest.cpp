// The product's camera of a standalone preview, a VoIP client without a call over the running video
// engine with the synthetic camera: its video engine runs the chosen camera without a call and the
// agent hands each frame to the preview with the engine, which lends the newest picture; stop takes
// the agent off and sets no camera; a capture callback that keeps frames back lets nothing
// through; without a video engine, or without a camera, nothing opens.
#include "Media/Video/Capture/TestPatternCamera.h"
#include "Media/Video/TestPattern.h"
#include "PluginFixture.h"
#include "SyntheticCamera.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/MediaSettings.h"
#include "TKE/Conf/VPClient.h"
#include "TKE/Conf/VideoPreview.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "ViE/Engine.h"
#include "ViE/Factory.h"
#include "ViE/VideoFacadeFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using TKE::Conf::VPClient;
using VideoTest::eventually;

namespace {

// Plays a capture callback that refuses each frame: process returns false, which keeps the frame
// from the preview. The count in seen lets a test tell frames held back from a camera that
// delivered none, and it is atomic because the test polls it while capture goes on.
struct Holding : qv::ViE::CaptureCallback {
    bool process(Media::Video::VideoFrame&) override
    {
        ++seen;
        return false;
    }
    std::atomic<int> seen{0};
};

// False both when no factory is installed and when the current one is of another type, since the
// cast of a null pointer is null too.
bool videoFacades()
{
    return std::dynamic_pointer_cast<qv::ViE::VideoFacadeFactory>(qv::FacadeFactory::current()) != nullptr;
}

// Brings up the engine and the facade factory for each test and takes down only what it brought
// up. Each test's client is a local of the test body, so it is gone before TearDown runs and
// before the members its sink reaches through this.
class PreviewClient : public ::testing::Test {
protected:
    // The engine and facade factory of a VoIP service another test started stay; ours go at the end.
    void SetUp() override
    {
        // Read before startup, because afterwards instance() no longer tells whose engine it is.
        own = qv::ViE::Engine::instance() == nullptr;
        if (own) {
            qv::ViE::Factory::resetForTests();
            qv::ViE::Engine::startup({});
        }
        // Tracked apart from own: either the engine or the factory can already be there without
        // the other.
        ownFacades = !videoFacades();
        if (ownFacades) qv::ViE::VideoFacadeFactory::install();
        ASSERT_TRUE(qv::ViE::Engine::instance()->ready());
        ASSERT_TRUE(VideoTest::listSyntheticCamera());
    }
    void TearDown() override
    {
        // Stands before the early return because the factory can be ours even when the engine is
        // not.
        if (ownFacades) qv::ViE::VideoFacadeFactory::uninstall();
        if (!own) return;
        qv::ViE::Engine::shutdown();
        qv::ViE::Factory::resetForTests();
    }
    // Counts the frames and reads the picture each one's lender gives for it.
    VPClient::Sink counting()
    {
        // The sink borrows the picture and gives it back within the call. When lockFrame yields
        // null, width and counter keep the values of an earlier frame, while source and frames
        // still move on.
        return [this](const std::shared_ptr<qv::ViE::Frame>& frame, TKE::UI::FrameLender& engine) {
            std::shared_ptr<qv::ViE::Frame> lent = engine.lockFrame(frame->sourceType());
            std::lock_guard lock(m_lock);
            source = frame->sourceType();
            if (lent) width = lent->width();
            if (lent && lent->picture()) counter = Media::Video::TestPattern::ReadCounter(*lent->picture()).has_value();
            if (lent) engine.releaseFrame(lent);
            // Counted last, so a test that sees the new count finds this frame's source, width and
            // counter already written.
            ++frames;
        };
    }
    bool own = false;
    bool ownFacades = false;
    TestSupport::LogCapture log;
    // Set when the fixture is constructed, so the variable is in place before SetUp starts the
    // engine or asks it for a new device list.
    TestSupport::ScopedEnv camera{"TK_TEST_CAMERA", "1"};
    // Polled without m_lock, hence atomic; source, width and counter are plain and need the lock.
    std::atomic<int> frames{0};
    std::mutex m_lock;
    uint32_t source = 0;
    uint32_t width = 0;
    bool counter = false;
};

TEST_F(PreviewClient, TheVideoEngineRunsTheCameraWithoutACallAndItsFramesReachThePreview)
{
    VPClient client(counting());
    ASSERT_NE(client.videoEngine(), nullptr);
    EXPECT_TRUE(client.videoEngine()->captureOnly());
    EXPECT_EQ(client.callState(), 0) << "no call";
    client.openDevice(Media::Video::Capture::TestPatternCamera::kUniqueId);
    ASSERT_TRUE(client.isOpen());
    EXPECT_NE(client.videoEngine()->agent(), nullptr) << "the agent is the video engine's";
    ASSERT_TRUE(eventually([&] { return frames.load() >= 3; }));
    {
        std::lock_guard lock(m_lock);
        EXPECT_EQ(source, qv::ViE::kNoSourceType) << "the own camera";
        EXPECT_EQ(width, 1280u) << "the capability nearest 720p, lent by the video engine";
        EXPECT_TRUE(counter) << "the synthetic camera's picture";
    }

    client.stop();
    const qv::VideoEngine::Settings& stopped = client.videoEngine()->pendingSettings();
    EXPECT_EQ(client.videoEngine()->agent(), nullptr);
    EXPECT_EQ(stopped.captureDevice, qv::ViE::Device());
    EXPECT_EQ(stopped.captureCapability, qv::ViE::DevCapability()) << "pixel format 15, all sizes 0";
    EXPECT_EQ(stopped.captureCapability.format, qv::ViE::PF_NONE);
    EXPECT_FALSE(client.videoEngine()->dirty()) << "applied";
    EXPECT_FALSE(client.isOpen());
    EXPECT_EQ(client.lockFrame(qv::ViE::kNoSourceType), nullptr);

    // The count is not reset by stop, so the reopened camera is measured against it: with 5 frames
    // here, the wait below ends at the sixth.
    const int stoppedAt = frames.load();
    client.openDevice("no-such-camera");
    ASSERT_TRUE(client.isOpen()) << "an unknown id takes the first camera";
    ASSERT_TRUE(eventually([&] { return frames.load() > stoppedAt; }));
}

TEST_F(PreviewClient, StartAttachesTheAgentAndOpensTheSelectedCamera)
{
    ASSERT_EQ(TKE::Conf::MediaSettings::instance(), nullptr) << "nothing selected: the first camera";
    VPClient client(counting());
    ASSERT_NE(client.videoEngine(), nullptr);
    client.start();
    EXPECT_NE(client.videoEngine()->agent(), nullptr);
    ASSERT_TRUE(client.isOpen());
    EXPECT_EQ(client.videoEngine()->pendingSettings().captureDevice.uniqueId(),
              Media::Video::Capture::TestPatternCamera::kUniqueId);
    ASSERT_TRUE(eventually([&] { return frames.load() >= 1; }));
    client.stop();
    EXPECT_EQ(client.videoEngine()->agent(), nullptr);
}

TEST_F(PreviewClient, FramesTheCaptureCallbackKeepsBackNeverReachThePreview)
{
    VPClient client(counting());
    auto hold = makeRef<Holding>();
    client.setCaptureCallback(hold);
    client.openDevice("");
    // Three frames must have reached the callback first, or the zero checked next would also hold
    // for a camera that had not started.
    ASSERT_TRUE(eventually([&] { return hold->seen.load() >= 3; }));
    EXPECT_EQ(frames.load(), 0);
    EXPECT_EQ(client.lockFrame(qv::ViE::kNoSourceType), nullptr);
    // The camera stays open, so frames arriving now show that the callback alone was holding them
    // back.
    client.setCaptureCallback(nullptr);
    ASSERT_TRUE(eventually([&] { return frames.load() >= 1; }));
}

TEST_F(PreviewClient, AStandalonePreviewPaintsTheSyntheticCameraFromTheVideoEngineWithoutACall)
{
    using TKE::Conf::CallEnv;
    CallEnv& env = CallEnv::get();
    // Runs each task inline on the caller, so its effect is there when the post returns and
    // hasCamera can be checked straight after create and destroy.
    env.postToEngine = [](CallEnv::Task t) { t(); };
    env.voipStarted = [] { return true; };
    env.mediaChoice = [] {
        TKE::Conf::MediaChoice c;
        c.cameraId = Media::Video::Capture::TestPatternCamera::kUniqueId;
        return c;
    };
    VPClient::install();
    auto texture = makeRef<TKE::UI::Texture>();
    auto preview = makeRef<TKE::Conf::VideoPreview>(texture);
    preview->create();
    ASSERT_TRUE(preview->hasCamera());
    ASSERT_TRUE(eventually([&] { return preview->size() == std::make_pair(1280u, 720u); }));
    // The width is copied out between lock and unlock, so the check itself runs with the texture
    // free again.
    texture->i420.lock();
    const uint32_t painted = texture->i420.frame().width();
    texture->i420.unlock();
    EXPECT_EQ(painted, 1280u) << "the frame reached the texture";
    preview->destroy();
    EXPECT_FALSE(preview->hasCamera());
    TKE::Conf::PreviewCamera::factory() = nullptr;
    CallEnv::reset();
}

TEST(PreviewClientWithoutEngine, OpensNothing)
{
    // With that factory present the client would get a video engine, and the null expected below
    // would not hold.
    if (videoFacades()) GTEST_SKIP() << "a VoIP service of another test runs its video engine";
    VPClient client([](const std::shared_ptr<qv::ViE::Frame>&, TKE::UI::FrameLender&) {});
    EXPECT_EQ(client.videoEngine(), nullptr);
    client.openDevice("");
    EXPECT_FALSE(client.isOpen());
}

// Differs from the test above in that the facade factory is there: the client has a video engine,
// but no running engine lists a camera for it.
TEST(PreviewClientWithoutCamera, OpenDeviceLeavesTheCaptureDeviceUnchanged)
{
    if (qv::ViE::Engine::instance()) GTEST_SKIP() << "a running video engine lists the synthetic camera";
    const bool ours = !videoFacades();
    if (ours) qv::ViE::VideoFacadeFactory::install();
    {
        // The inner block destroys the client, and its hold on the video engine, before the
        // factory is uninstalled.
        VPClient client([](const std::shared_ptr<qv::ViE::Frame>&, TKE::UI::FrameLender&) {});
        ASSERT_NE(client.videoEngine(), nullptr);
        client.openDevice("");
        // An empty captureDevice alone could also come from setting an empty one; a clean dirty
        // flag shows that no change is left pending.
        EXPECT_FALSE(client.videoEngine()->dirty()) << "nothing set";
        EXPECT_EQ(client.videoEngine()->pendingSettings().captureDevice, qv::ViE::Device());
        EXPECT_EQ(client.videoEngine()->agent(), nullptr);
        EXPECT_FALSE(client.isOpen());
    }
    if (ours) qv::ViE::VideoFacadeFactory::uninstall();
}

} // namespace
