#include "QVCaptureTest/FakeCapture.h"
#include "QVDCTStats.h"
#include "QVDCT_DbgPlugin.h"
#include "QVDesktopCaptureThread.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QVCapture;

namespace {

using namespace QVCaptureTest;

// The tick of the capture thread, run by hand; posts run at once.
class HandThread : public QVDesktopCaptureThread {
public:
    explicit HandThread(RefObj::Ptr<QVDesktopCapture> c) : QVDesktopCaptureThread(std::move(c), nullptr) {}
    using QVDesktopCaptureThread::tick;
    void start() override {}
    void stop() override {}
    void post(std::function<void()> task) override { task(); }
    void getCursorPos(CursorPos&) override {}
    bool getCursorShape(ShapeRecord&) override { return false; }
};

struct Recorder : QVDesktopCaptureThread::Listener {
    explicit Recorder(bool active = true) : active(active) {}
    bool isActive() override { return active; }
    void onAdded() override { ++added; }
    void onRemoved() override { ++removed; }
    void onBeforeCapture() override { ++before; }
    void onCapture(CaptureFrame* frame, uint32_t) override { frames.push_back(frame); }
    bool active;
    int added = 0, removed = 0, before = 0;
    std::vector<CaptureFrame*> frames;
};

class Tick : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.monitors = {monitor(1, 0, 1920), monitor(2, 1920, 1920)};
        capture = fakeCapture(world);
        thread = RefObj::Ptr<HandThread>::adopt(new HandThread(capture));
    }
    FakeWorld world;
    RefObj::Ptr<QVDesktopCapture> capture;
    RefObj::Ptr<HandThread> thread;
};

TEST_F(Tick, OneGrabPerConfigurationForItsListeners)
{
    Recorder a, b, inactive(false), other, idle(false);
    other.config = capture->createConfig();
    other.config->setMonitor(1);
    idle.config = capture->createConfig();
    for (Recorder* r : {&a, &b, &inactive, &other, &idle}) QVDesktopCaptureThread::addListener(thread.get(), r);
    QVDesktopCaptureThread::addListener(thread.get(), &a);
    EXPECT_EQ(a.added, 2);
    thread->tick();
    // Main configuration and the second monitor's: two grabs; the idle listener's configuration none.
    EXPECT_EQ(world.grabs.load(), 2u);
    ASSERT_EQ(a.frames.size(), 1u);
    EXPECT_EQ(b.frames, a.frames);
    EXPECT_EQ(inactive.frames, a.frames);
    EXPECT_EQ(other.frames.size(), 1u);
    EXPECT_TRUE(idle.frames.empty());
    EXPECT_EQ(a.before, 1);
    // A failed grab still reaches the listeners, with no frame.
    world.scripts[IQVCapture::kMAG].frames = false;
    const int32_t failed = QVDCTStats::snapshotsFailed;
    QVDesktopCaptureThread::removeListener(thread.get(), &other);
    QVDesktopCaptureThread::removeListener(thread.get(), &other);
    EXPECT_EQ(other.removed, 2);
    thread->tick();
    ASSERT_EQ(a.frames.size(), 2u);
    EXPECT_EQ(a.frames[1], nullptr);
    EXPECT_EQ(QVDCTStats::snapshotsFailed, failed + 1);
    for (Recorder* r : {&a, &b, &inactive, &idle}) QVDesktopCaptureThread::removeListener(thread.get(), r);
}

TEST_F(Tick, EnginesAreFreedOnThe401stIdleTick)
{
    TestSupport::LogCapture log;
    Recorder a;
    QVDesktopCaptureThread::addListener(thread.get(), &a);
    thread->tick();
    ASSERT_NE(capture->engine(), nullptr);
    QVDesktopCaptureThread::removeListener(thread.get(), &a);
    const int32_t total = QVDCTStats::totalTicks;
    for (int i = 0; i < 400; ++i) thread->tick();
    EXPECT_NE(capture->engine(), nullptr);
    thread->tick();
    EXPECT_EQ(capture->engine(), nullptr);
    EXPECT_TRUE(log.has("QVDCT reset capture engine by idle ..."));
    EXPECT_EQ(QVDCTStats::totalTicks, total + 401);
}

TEST(QVDCTStats, MovingAverageAndConsoleLines)
{
    // The average covers the last 100 samples.
    for (int i = 0; i < 100; ++i) QVDCTStats::addSnapshotTime(10);
    for (int i = 0; i < 100; ++i) QVDCTStats::addSnapshotTime(30);
    EXPECT_EQ(QVDCTStats::timeAvg, 30u);
    EXPECT_EQ(QVDCTStats::timeLast, 30u);
    std::string reply;
    EXPECT_TRUE(QVDCT_DbgPlugin::answer(Utils::StrSlice("qvdct_stat"), reply));
    EXPECT_NE(reply.find("Qorvane DCT snapshot time [min/avg/max | last] : "), std::string::npos);
    EXPECT_NE(reply.find("/30/"), std::string::npos);
    for (const char* other : {"qvdct_sta", "qvdct_stats", "QVDCT_STAT"})
        EXPECT_FALSE(QVDCT_DbgPlugin::answer(Utils::StrSlice(other), reply)) << other;
}

} // namespace
