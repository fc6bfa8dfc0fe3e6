// The camera preview over a stand-in camera client (it runs the capture callback as a call's send
// path does): the test plug-in's effect shows in the preview's texture, a new effect reuses the
// running instance, an effect that cannot start keeps the camera off and says so, camera changes
// reach every standalone preview once, attaching to a call drops the client, and the plug-in is
// given each effect by its name.
#include "FakeFrames.h"
#include "Log/Levels.h"
#include "PluginFixture.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/VideoPreview.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <deque>

using TKE::Conf::CallEnv;
using TKE::Conf::PreviewCamera;
using TKE::Conf::VideoPreview;
using namespace VideoTest;

namespace {

// A captured frame takes two steps to the preview. The capture callback may change the picture or
// hold it back, then the sink gets a notice without a picture, and the preview fetches the picture
// through lockFrame.
class FakeCamera : public PreviewCamera {
public:
    explicit FakeCamera(Sink sink) : m_sink(std::move(sink)) {}
    void openDevice(const std::string& id) override
    {
        // Closing leaves this list alone, so it is the full history of openings and shows whether
        // a refresh opened the device again.
        opened.push_back(id);
        isOpen = true;
    }
    void closeDevice() override { isOpen = false; }
    void setCaptureCallback(qv::ViE::CaptureCallback::Ptr cb) override { callback = std::move(cb); }
    // Lends the latest picture whatever source is asked for. Before the first capture that is
    // null.
    std::shared_ptr<qv::ViE::Frame> lockFrame(uint32_t) override { return last; }
    void releaseFrame(const std::shared_ptr<qv::ViE::Frame>&) override {}

    // One captured frame; false when the capture callback kept it back.
    bool capture(uint8_t seed)
    {
        // A closed device delivers nothing, and the callback is not run either.
        if (!isOpen) return false;
        Media::Video::VideoFrame f;
        f.buffer = pattern(64, 48, seed);
        // The callback works on the frame in place, so the buffer stored below is the processed
        // one. When it refuses, the last picture stays and the sink hears nothing.
        if (callback && !callback->process(f)) return false;
        // Has to be set before the sink runs, because the preview locks the picture during that
        // call.
        last = frameOf(f.buffer, 0);
        m_sink(frameOf(nullptr, 0), *this);
        return true;
    }

    std::vector<std::string> opened;
    bool isOpen = false;
    qv::ViE::CaptureCallback::Ptr callback;
    std::shared_ptr<qv::ViE::Frame> last;

private:
    Sink m_sink;
};

// Gives 0 for an emptied texture, whose first byte is not read. The lock keeps the picture still
// between the width check and the read.
uint8_t firstLuma(TKE::UI::Texture& t)
{
    t.i420.lock();
    const uint8_t v = t.i420.frame().width() ? t.i420.frame().y()[0] : 0;
    t.i420.unlock();
    return v;
}

// Replaces the engine thread, the call state and the user's media choice with hooks into the
// fixture. Posted tasks wait in a queue until runEngine, so everything but the effect's worker
// runs on the test thread in a known order.
class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        CallEnv& env = CallEnv::get();
        env.postToEngine = [this](CallEnv::Task t) { tasks.push_back(std::move(t)); };
        env.voipStarted = [] { return true; };
        env.mediaChoice = [this] { return choice; };
        // The preview owns the client. The fixture keeps a plain pointer to the one made last,
        // which is valid only until its preview drops it.
        PreviewCamera::factory() = [this](PreviewCamera::Sink sink) {
            auto c = std::make_unique<FakeCamera>(std::move(sink));
            camera = c.get();
            return c;
        };
    }
    void TearDown() override
    {
        // The order matters: destroying may post tasks, which must run while the hooks are still
        // there. The factory and the hooks hold this fixture's address, so both are cleared before
        // it goes.
        for (auto& p : previews) p->destroy();
        runEngine();
        PreviewCamera::factory() = nullptr;
        CallEnv::reset();
    }
    void runEngine()
    {
        // Each task is taken off the queue before it runs, because it may post others. The loop
        // goes on until those are done too.
        while (!tasks.empty()) {
            auto t = std::move(tasks.front());
            tasks.pop_front();
            t();
        }
    }
    // The returned reference stays good when more previews are made: the vector then moves its
    // pointers, not the previews.
    VideoPreview& make()
    {
        previews.push_back(makeRef<VideoPreview>(makeRef<TKE::UI::Texture>()));
        previews.back()->create();
        runEngine();
        return *previews.back();
    }
    // Captures until the preview's picture has the luma (the worker answers a frame later).
    bool shows(VideoPreview& p, uint8_t luma)
    {
        // Each try feeds another frame, since the worker's answer only comes out with a later
        // capture.
        return eventually([&] {
            camera->capture(1);
            return firstLuma(*p.texture()) == luma;
        });
    }

    TestSupport::LogCapture log;
    InstalledPlugin plugin;
    TKE::Conf::MediaChoice choice;
    std::deque<CallEnv::Task> tasks;
    FakeCamera* camera = nullptr;
    std::vector<VideoPreview::Ptr> previews;
};

TEST_F(Preview, TheTestPluginChangesTheFramesAndANewEffectReusesItsInstance)
{
    plugin.install(TK_VB_TEST_PLUGIN);
    // Set before the preview is created, which reads the choice through the mediaChoice hook.
    choice.effect = "blur";
    VideoPreview& p = make();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(p.virtualBackground(), nullptr);
    EXPECT_EQ(camera->callback.get(), p.virtualBackground()) << "the effect is the camera's capture callback";
    EXPECT_TRUE(camera->isOpen);
    // The worker may have processed the first frame by the time the capture looks for output (it
    // hands over whatever is ready), so only the picture shown is certain: a processed one.
    EXPECT_TRUE(shows(p, 100));
    EXPECT_EQ(p.size(), std::make_pair(64u, 48u));

    // Remembered to tell a reconfigured instance from a newly made one.
    TKE::Conf::VirtualBackground* instance = p.virtualBackground();
    choice.effect = "/img/office.jpg";
    VideoPreview::refreshAll();
    EXPECT_EQ(p.virtualBackground(), instance) << "only the effect changed";
    // The test plug-in's mark changes from 100 for blur to 200 for an image, so the running
    // instance did take the new effect.
    EXPECT_TRUE(shows(p, 200));
    EXPECT_EQ(log.count(Log::DBG, "TKE:: virtual background plugin inited"), 1u);

    // Here the instance does go, and with it the capture callback, so frames reach the sink
    // untouched.
    choice.effect = "none";
    VideoPreview::refreshAll();
    EXPECT_EQ(p.virtualBackground(), nullptr);
    EXPECT_EQ(camera->callback, nullptr);
    // One capture is enough now: with no worker in between, the picture arrives at once.
    ASSERT_TRUE(camera->capture(1));
    EXPECT_EQ(firstLuma(*p.texture()), pattern(64, 48, 1)->dataY()[0]) << "the camera's own picture";
}

TEST_F(Preview, ThePluginIsGivenTheEffectNameOnStartAndOnEachChange)
{
    plugin.install(TK_VB_TEST_PLUGIN);
    // The first starts the instance, the others reconfigure it.
    const std::vector<std::string> effects = {"blur", "/img/office.jpg", "blur", "Blur"};
    // Only the exact word blur becomes effect 2. Any other name here is effect 3 with the name as
    // image path, and so is Blur with a capital, as the comparison minds case.
    const std::vector<std::string> expected = {"effect 2, image path blur", "effect 3, image path /img/office.jpg",
                                               "effect 2, image path blur", "effect 3, image path Blur"};
    choice.effect = effects[0];
    VideoPreview& p = make();
    TKE::Conf::VirtualBackground* instance = p.virtualBackground();
    ASSERT_NE(instance, nullptr);
    // Starts at 1 because make() has already used the first effect.
    for (size_t i = 1; i < effects.size(); ++i) {
        choice.effect = effects[i];
        VideoPreview::refreshAll();
    }
    EXPECT_EQ(p.virtualBackground(), instance);
    std::vector<std::string> configured;
    const std::string prefix = "TKE::VirtualBackground::configure[";
    // Keeps the part of each line from the word effect on, so what stands in the brackets does not
    // enter the comparison.
    for (const std::string& text : log.texts(Log::EVT))
        if (text.rfind(prefix, 0) == 0) configured.push_back(text.substr(text.find("effect ")));
    EXPECT_EQ(configured, expected);
}

TEST_F(Preview, AnEffectThatCannotStartKeepsTheCameraOffAndSaysSo)
{
    // With no plug-in present, the chosen effect has nothing that could start it.
    TKE::Conf::VBPlugin::clear();
    choice.effect = "blur";
    VideoPreview& p = make();
    // The client is made even so. Only opening its device waits for the effect.
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->opened.empty()) << "never opened without the effect";
    EXPECT_TRUE(p.effectFailed());
    EXPECT_FALSE(camera->capture(1));
    EXPECT_EQ(p.size(), std::make_pair(0u, 0u));

    // Once blur is no longer asked for, the refresh clears the failure and opens the camera that
    // was held back.
    choice.effect = "";
    VideoPreview::refreshAll();
    EXPECT_FALSE(p.effectFailed());
    EXPECT_EQ(camera->opened, std::vector<std::string>{""});
    EXPECT_TRUE(camera->capture(1));
}

TEST_F(Preview, ACameraChangeSwitchesEachStandalonePreviewOnce)
{
    VideoPreview& a = make();
    // The factory overwrites the fixture's pointer with each new preview, so the first client is
    // noted before the second is made.
    FakeCamera* first = camera;
    make();
    FakeCamera* second = camera;
    choice.cameraId = "cam-2";
    VideoPreview::refreshAll();
    // The repeated refresh finds the same camera chosen and must not open it again, so each list
    // ends with two entries.
    VideoPreview::refreshAll();
    EXPECT_EQ(first->opened, (std::vector<std::string>{"", "cam-2"}));
    EXPECT_EQ(second->opened, (std::vector<std::string>{"", "cam-2"}));

    a.postAttachToCall(7);
    // Both attaches are queued and run, but the second finds the preview already on session 7 and
    // does nothing more, hence the single log line.
    a.postAttachToCall(7);
    runEngine();
    // The first client belonged to this preview and went with the attach, so its pointer is not to
    // be used from here on.
    EXPECT_FALSE(a.hasCamera()) << "the call's engine captures the camera now";
    EXPECT_EQ(a.sessionNumber(), 7u);
    EXPECT_EQ(log.countContaining("attach to call 7"), 1u);
    choice.cameraId = "cam-3";
    // Reaches the second preview, which is still standalone.
    VideoPreview::refreshAll();
    EXPECT_EQ(second->opened.back(), "cam-3");
}

TEST_F(Preview, AFrameThatCannotBeLockedReportsNoSize)
{
    VideoPreview& p = make();
    ASSERT_TRUE(camera->capture(1));
    EXPECT_EQ(p.size(), std::make_pair(64u, 48u));
    FakeFrames none;
    // The notice comes with a lender that has nothing to lend. The size falls from 64 by 48 to 0,
    // whereas a viewer's slot keeps its size when a lock fails.
    p.onFrame(frameOf(nullptr, 0), none);
    EXPECT_EQ(p.size(), std::make_pair(0u, 0u));
    EXPECT_EQ(log.count(Log::WRN, "TKE::VideoPreview fail lock render frame"), 1u);
}

TEST_F(Preview, ADestroyedPreviewIgnoresALateAttach)
{
    VideoPreview& p = make();
    // TearDown destroys this preview once more, so destroy() has to bear a second call.
    p.destroy();
    p.postAttachToCall(9);
    // The attach must find the preview destroyed by the time it has run and leave its session
    // number at 0.
    runEngine();
    EXPECT_EQ(p.sessionNumber(), 0u);
    EXPECT_FALSE(p.hasCamera());
}

} // namespace
