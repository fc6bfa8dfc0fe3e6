/*
 * Feeds hand-made statistics, one call per tick, through the overuse logic from the bottom up: a
 * single threshold window, the capture and render detectors built on such windows, then the
 * observer that turns their decisions into actions. The observer first tries to reduce the load,
 * by camera scale, render quality or stream limit, and sets a bit in the overuse mask when no step
 * is left; network overuse goes straight to the mask. Decisions need a run of ticks, so the loops
 * count to nine or ten, and state carries over between the loops of a test.
 */
#include "ViE/CaptureOveruseDetector.h"
#include "ViE/OveruseObserver.h"
#include "ViE/RenderOveruseDetector.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qv::ViE;

namespace {

// Makes the protected hooks visible by recording their arguments in call order. Nothing is acted
// upon, so a test has to feed the effect of a new scale or limit back itself. The 7 is the channel
// number that reappears in the log text.
class Observer final : public OveruseObserver {
public:
    Observer() : OveruseObserver(7) {}
    std::vector<uint32_t> masks;
    std::vector<float> scales;
    int qualityChanges = 0, limitChanges = 0;

protected:
    void onOveruseChanged(uint32_t mask) override { masks.push_back(mask); }
    void onCaptureScaleChanged(float scale) override { scales.push_back(scale); }
    void onRenderQualityChanged() override { ++qualityChanges; }
    void onRenderStreamLimitChanged() override { ++limitChanges; }
};

// A rate of -1 means that no rate is known, and an empty scaled size of (0,0) stands for a camera
// that is not scaled yet.
CaptureStats capture(uint32_t w, uint32_t h, int32_t src, int32_t pre, int32_t post = -1, VideoSize scaled = {})
{
    CaptureStats s;
    s.source = {w, h};
    s.scaled = scaled;
    s.sourceRate = src;
    s.preEncodingRate = pre;
    s.postEncodingRate = post;
    return s;
}

} // namespace

TEST(ViEOveruseWindow, ChangesOnlyPastItsThresholdsAndAfterAFullLength)
{
    OveruseWindow w(20, 50, 10, 10);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(w.add(50)); // exactly the high threshold: normal
    // Low threshold 20, high threshold 50, five samples to come down and ten to go up. That is why
    // the ninth 60 changes nothing and the tenth does, while five zeros are enough to return.
    OveruseWindow up(20, 50, 5, 10);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(up.add(60));
    EXPECT_TRUE(up.add(60));
    EXPECT_EQ(up.state, 1);
    EXPECT_EQ(up.value, 60);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(up.add(0));
    EXPECT_TRUE(up.add(0)); // five low samples after the change
    EXPECT_EQ(up.state, 0);
}

TEST(ViECaptureOveruseDetector, DecidesOnTheDropWindowsAndCountsTheLevel)
{
    CaptureOveruseDetector d;
    // 60 % dropped before encoding: the tenth second decides, one step down.
    for (int tick = 0; tick < 9; ++tick) EXPECT_FALSE(d.update(30, 12, -1));
    // 30 frames from the source and 12 before encoding lose 18 of 30, which is 60 %. Nine ticks
    // are not enough for a decision.
    EXPECT_TRUE(d.update(30, 12, -1));
    EXPECT_EQ(d.overused, 1);
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.pre.state, OveruseState::Rearmed);
    EXPECT_EQ(d.pre.lowLength, 10u); // the first overuse doubles the low length
    // A source rate without a pre-encoding rate decides nothing.
    EXPECT_FALSE(d.update(30, -1, -1));
    EXPECT_EQ(d.level, 1);
}

TEST(ViERenderOveruseDetector, OverusedWhileAnyQualityDropsFrames)
{
    RenderOveruseDetector d;
    QualityStats stats;
    stats.entries[1] = {30, 3, 1, 0.1f}; // 90 % of the 360p frames not rendered
    for (int tick = 0; tick < 9; ++tick) EXPECT_FALSE(d.update(stats));
    EXPECT_TRUE(d.update(stats));
    EXPECT_EQ(d.state, OveruseState::Overused);
    // One quality in overuse rearms the windows of every quality, so the next decision starts from
    // fresh samples throughout.
    for (const OveruseWindow& w : d.windows) EXPECT_EQ(w.state, OveruseState::Rearmed);
    stats.entries[1] = {30, 30, 1, 1.0f};
    int ticks = 0;
    // The bound keeps a detector that never recovers from hanging the test; the state check after
    // the loop then fails.
    while (!d.update(stats) && ++ticks < 100) {
    }
    EXPECT_EQ(d.state, OveruseState::Normal);
}

TEST(ViEOveruseObserver, DroppedFramesScaleTheCameraDownInSteps)
{
    TestSupport::LogCapture log;
    Observer o;
    // A recorded trace: 640x480 at 30 fps with 60 % dropped before encoding.
    for (int tick = 0; tick < 9; ++tick) o.onCaptureStats(capture(640, 480, 30, 12));
    EXPECT_TRUE(o.scales.empty());
    o.onCaptureStats(capture(640, 480, 30, 12));
    EXPECT_EQ(o.scales, (std::vector<float>{0.75f}));
    EXPECT_TRUE(o.masks.empty()); // scaling handles it: the Capturer bit stays clear
    EXPECT_EQ(o.captureLevel(), 1);
    EXPECT_TRUE(o.isCaptureDownscaled());
    EXPECT_TRUE(log.has(Log::EVT, "Increased capturing low length to 10"));
    EXPECT_TRUE(log.has(Log::EVT, "Capture pre-encoding overuse detected: 60%"));
    EXPECT_TRUE(log.has(Log::EVT, "Capturing stats have changed: src=frame=(640,480), scaled_frame=(0,0), "
                                  "src_rate=30, pre_rate=12, post_rate=-1, force=0"));
    // Still dropping at 0.75: the next decision takes 0.5.
    for (int tick = 0; tick < 10; ++tick) o.onCaptureStats(capture(640, 480, 30, 12, -1, {480, 360}));
    EXPECT_EQ(o.scales, (std::vector<float>{0.75f, 0.5f}));
    // 0.25 would leave a short side of 120: it stays at 0.5, the level is limited, capture is overused.
    for (int tick = 0; tick < 10; ++tick) o.onCaptureStats(capture(640, 480, 30, 12, -1, {320, 240}));
    EXPECT_EQ(o.scales.size(), 2u);
    EXPECT_EQ(o.masks, (std::vector<uint32_t>{OS_CAPTURER}));
    EXPECT_TRUE(log.has(Log::EVT, "Detected overuse for Capturer source in channel(ID=7)"));
}

TEST(ViEOveruseObserver, SmallCameraCannotBeScaledAndReportsOveruse)
{
    Observer o;
    // The first step of 0.75 would bring the short side from 120 to 90, so there is no step to
    // take and the first decision already reports.
    for (int tick = 0; tick < 10; ++tick) o.onCaptureStats(capture(160, 120, 30, 12));
    EXPECT_TRUE(o.scales.empty());
    EXPECT_EQ(o.masks, (std::vector<uint32_t>{OS_CAPTURER}));
}

TEST(ViEOveruseObserver, UnrenderedFramesLowerQualityThenStreamLimitThenReport)
{
    TestSupport::LogCapture log;
    Observer o;
    // The channel renders min(12, limit) streams at the quality allowed, 60 % of frames not rendered.
    auto tick = [&] {
        // The statistics depend on what the observer last allowed, which closes the loop: once the
        // limit is 9, only 9 streams are reported instead of 12, at the lowered quality.
        QualityStats s;
        s.requestedQuality = QT_720P;
        s.requestedStreams = 25;
        const uint32_t streams = std::min<uint32_t>(12, o.renderStats().streamLimit);
        for (uint32_t i = 0; i < streams; ++i) EXPECT_TRUE(s.add(30, 12, o.renderStats().quality).ok());
        o.onRenderStats(s);
    };
    // State expected after ten more ticks, which is one decision. The counters and masks are
    // running totals, not changes per step.
    struct Step {
        int32_t quality;
        uint32_t limit;
        int qualityChanges, limitChanges;
        std::vector<uint32_t> masks;
    };
    // Quality goes down first, 720p to 360p to 180p, and the stream limit follows only then. The
    // first limit is 9, below the 12 streams really rendered, since any value from 12 to 25 would
    // relieve nothing.
    const Step steps[] = {
        {QT_360P, 25, 1, 0, {}}, {QT_180P, 25, 2, 0, {}},           {QT_180P, 9, 2, 1, {}},
        {QT_180P, 6, 2, 2, {}},  {QT_180P, 6, 2, 2, {OS_RENDERER}}, {QT_180P, 6, 2, 2, {OS_RENDERER}}, // reported once
    };
    for (const Step& step : steps) {
        for (int i = 0; i < 10; ++i) tick();
        EXPECT_EQ(o.renderStats().quality, step.quality);
        EXPECT_EQ(o.renderStats().streamLimit, step.limit);
        EXPECT_EQ(o.qualityChanges, step.qualityChanges);
        EXPECT_EQ(o.limitChanges, step.limitChanges);
        EXPECT_EQ(o.masks, step.masks);
    }
    EXPECT_TRUE(o.isRenderDegraded());
    EXPECT_TRUE(log.has(Log::EVT, "Render settings are updated: 360p/720p 25/25"));
    EXPECT_TRUE(log.has(Log::EVT, "Rendering 720p overuse detected: 60%"));
}

TEST(ViEOveruseObserver, HighPingSetsBothNetworkBitsAtOnce)
{
    Observer o;
    OveruseObserver::NetworkTotals n;
    n.ping = 6000;
    for (int tick = 0; tick < 10; ++tick) {
        // The totals are cumulative, as a transport counts them, so they have to grow on each tick
        // to describe traffic.
        n.received += 100;
        n.sent += 100;
        n.lostReceived += 50; // loss changes are not reported while the ping is overused
        o.onNetworkStats(n);
    }
    EXPECT_EQ(o.masks, (std::vector<uint32_t>{OS_RX_NETWORK | OS_TX_NETWORK}));
    // Missing totals neither clear the overuse nor report it again.
    o.onNetworkStats(std::nullopt);
    EXPECT_EQ(o.masks.size(), 1u);
}

TEST(ViEOveruseObserver, ReceiveLossAloneSetsRxAndCountersThatFellGiveNoLoss)
{
    Observer o;
    OveruseObserver::NetworkTotals n;
    n.ping = 20;
    for (int tick = 0; tick < 10; ++tick) {
        n.received += 100;
        n.lostReceived += 40;
        // Sending grows without any loss, so the Tx bit has to stay clear.
        n.sent += 100;
        o.onNetworkStats(n);
    }
    EXPECT_EQ(o.masks, (std::vector<uint32_t>{OS_RX_NETWORK}));
    // A new transport: counters start again from small numbers; that tick's loss is 0.
    for (int tick = 0; tick < 10; ++tick) {
        OveruseObserver::NetworkTotals fresh;
        fresh.ping = 20;
        fresh.received = 10; // not growing
        // Received falls from 1000 to 10 and then stands still. Neither may be read as loss, so
        // ten such ticks clear the bit and report a mask of 0.
        o.onNetworkStats(fresh);
    }
    EXPECT_EQ(o.masks, (std::vector<uint32_t>{OS_RX_NETWORK, 0}));
}

TEST(ViEOveruseObserver, HandlingSwitchesReportTheBit)
{
    Observer o;
    // Switching the handling off counts as overuse of that source: its bit is set at once, without
    // statistics, and joins the bits already set.
    o.setRenderOveruseHandling(false);
    EXPECT_EQ(o.masks, (std::vector<uint32_t>{OS_RENDERER}));
    o.setRenderOveruseHandling(false); // no change
    EXPECT_EQ(o.masks.size(), 1u);
    o.setCaptureOveruseHandling(false);
    EXPECT_EQ(o.masks, (std::vector<uint32_t>{OS_RENDERER, OS_RENDERER | OS_CAPTURER}));
    // With handling off, statistics are ignored.
    for (int tick = 0; tick < 20; ++tick) o.onCaptureStats(capture(160, 120, 30, 0));
    EXPECT_EQ(o.masks.size(), 2u);
    EXPECT_STREQ(overuseSourceName(OS_TX_NETWORK), "TxNetwork");
    // 3 is no single bit, so it names no source.
    EXPECT_STREQ(overuseSourceName(3), "Unknown");
}
