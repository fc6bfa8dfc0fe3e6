// The product's camera of a standalone preview over the running video engine with the synthetic
// camera: the chosen camera's frames reach the preview and are lent as the newest picture, a
// capture callback that keeps frames back lets nothing through, nothing arrives after close, and
// without a video engine nothing opens.
#include "Media/Video/Capture/TestPatternCamera.h"
#include "Media/Video/TestPattern.h"
#include "PluginFixture.h"
#include "SyntheticCamera.h"
#include "TKE/Conf/CameraOpening.h"
#include "TKE/Conf/VPClient.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "ViE/Engine.h"
#include "ViE/Factory.h"

#include <gtest/gtest.h>

#include <atomic>

using TKE::Conf::VPClient;
using VideoTest::eventually;

namespace {

struct Holding : qv::ViE::CaptureCallback {
    bool onFrame(Media::Video::VideoFrame&) override
    {
        ++seen;
        return false;
    }
    std::atomic<int> seen{0};
};

class PreviewClient : public ::testing::Test {
protected:
    // The engine of a VoIP service another test started stays; one of our own goes at the end.
    void SetUp() override
    {
        own = qv::ViE::Engine::instance() == nullptr;
        if (own) {
            qv::ViE::Factory::resetForTests();
            qv::ViE::Engine::startup({});
        }
        ASSERT_TRUE(qv::ViE::Engine::instance()->ready());
        ASSERT_TRUE(VideoTest::listSyntheticCamera());
    }
    void TearDown() override
    {
        if (!own) return;
        qv::ViE::Engine::shutdown();
        qv::ViE::Factory::resetForTests();
    }
    bool own = false;
    VPClient::Sink counting()
    {
        return [this](const std::shared_ptr<qv::ViE::Frame>&, TKE::UI::FrameLender&) { ++frames; };
    }
    TestSupport::LogCapture log;
    TestSupport::ScopedEnv camera{"TK_TEST_CAMERA", "1"};
    std::atomic<int> frames{0};
};

TEST_F(PreviewClient, TheCamerasFramesReachThePreviewUntilItCloses)
{
    VPClient client(counting());
    client.openDevice(Media::Video::Capture::TestPatternCamera::kUniqueId);
    ASSERT_TRUE(client.isOpen());
    ASSERT_TRUE(eventually([&] { return frames.load() >= 3; }));
    std::shared_ptr<qv::ViE::Frame> picture = client.lockFrame(0);
    ASSERT_TRUE(picture && picture->picture());
    EXPECT_EQ(picture->width(), 1280u) << "the capability nearest 720p";
    EXPECT_TRUE(Media::Video::TestPattern::ReadCounter(*picture->picture()).has_value());

    client.closeDevice();
    const int closedAt = frames.load();
    EXPECT_FALSE(client.isOpen());
    EXPECT_EQ(client.lockFrame(0), nullptr);
    client.openDevice("no-such-camera");
    ASSERT_TRUE(client.isOpen()) << "an unknown id takes the first camera";
    ASSERT_TRUE(eventually([&] { return frames.load() > closedAt; }));
}

TEST_F(PreviewClient, FramesTheCaptureCallbackKeepsBackNeverReachThePreview)
{
    VPClient client(counting());
    auto hold = makeRef<Holding>();
    client.setCaptureCallback(hold);
    client.openDevice("");
    ASSERT_TRUE(eventually([&] { return hold->seen.load() >= 3; }));
    EXPECT_EQ(frames.load(), 0);
    EXPECT_EQ(client.lockFrame(0), nullptr);
    client.setCaptureCallback(nullptr);
    ASSERT_TRUE(eventually([&] { return frames.load() >= 1; }));
}

TEST(PreviewClientWithoutEngine, OpensNothing)
{
    if (qv::ViE::Engine::instance()) GTEST_SKIP() << "a VoIP service of another test runs its video engine";
    VPClient client([](const std::shared_ptr<qv::ViE::Frame>&, TKE::UI::FrameLender&) {});
    client.openDevice("");
    EXPECT_FALSE(client.isOpen());
}

} // namespace

namespace {

// An opening the caller stopped waiting for opens nothing when the loop gets to it; one under way
// or done is taken.
TEST(CameraOpening, TheCallerTakesWhatRanAndAbandonsWhatDidNot)
{
    using TKE::Conf::CameraOpening;
    CameraOpening late;
    EXPECT_EQ(late.take(), nullptr);
    bool opened = false;
    EXPECT_FALSE(late.run([&] {
        opened = true;
        return CameraOpening::Module();
    }));
    EXPECT_FALSE(opened) << "no camera starts for a caller that is gone";

    CameraOpening done;
    EXPECT_TRUE(done.run([&] {
        opened = true;
        return CameraOpening::Module();
    }));
    EXPECT_TRUE(opened);
    EXPECT_EQ(done.take(), nullptr) << "what the run gave (none here)";
}

} // namespace
