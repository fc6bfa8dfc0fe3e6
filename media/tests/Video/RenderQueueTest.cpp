// The render queue's timing: frames that arrive together are shown at their RTP timestamps' pace,
// and a run well past its time gives way to the newest frame.
#include "Media/Video/RenderQueue.h"

#include <gtest/gtest.h>

using namespace Media::Video;

namespace {

VideoFrame frameOf(uint32_t timestamp)
{
    VideoFrame f;
    f.rtp_timestamp = timestamp;
    return f;
}

// What Release gives out at nowMs, by RTP timestamp.
std::vector<uint32_t> releaseAt(RenderQueue& queue, int64_t nowMs, uint32_t* dropped)
{
    std::vector<uint32_t> shown;
    while (auto f = queue.Release(nowMs, dropped)) shown.push_back(f->rtp_timestamp);
    return shown;
}

} // namespace

TEST(RenderQueue, FramesAreShownAtTheirTimestampsPaceThoughTheyArriveUnevenly)
{
    RenderQueue queue;
    // 30 frames a second (3000 ticks), every other one 30 ms late, the timestamps wrapping.
    const uint32_t start = 0xFFFF0000u;
    std::vector<int64_t> shownAt;
    uint32_t dropped = 0;
    for (uint32_t n = 0; n < 90; ++n) {
        const int64_t arrival = 1000000 + int64_t(n) * 100 / 3 + (n % 2 ? 30 : 0);
        // What was due before this arrival is shown at its time.
        while (auto due = queue.NextDueMs()) {
            if (*due > arrival) break;
            for (const auto& shown : releaseAt(queue, *due, &dropped)) {
                (void)shown;
                shownAt.push_back(*due);
            }
        }
        const uint32_t timestamp = start + n * 3000;
        EXPECT_FALSE(queue.Push(frameOf(timestamp), queue.Due(timestamp, arrival), arrival, &dropped));
        for (const auto& shown : releaseAt(queue, arrival, &dropped)) {
            (void)shown;
            shownAt.push_back(arrival);
        }
    }
    EXPECT_NEAR(double(queue.DelayMs()), 30.0, 1.0);
    EXPECT_EQ(dropped, 0u);
    // Once the delay has learnt the jitter (the first frames), every frame is 33 ms after the last.
    ASSERT_GE(shownAt.size(), 88u);
    for (size_t i = 10; i < shownAt.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(double(shownAt[i] - shownAt[i - 1]), 100.0 / 3, 1.0);
    }
}

TEST(RenderQueue, ARunWellPastItsTimeGivesWayToTheNewestDueFrame)
{
    RenderQueue queue;
    for (uint32_t n = 0; n < 30; ++n) {
        const int64_t now = 5000 + int64_t(n) * 100 / 3;
        EXPECT_FALSE(RenderQueue::Late(queue.Due(n * 3000, now), now));
    }
    // At the time of frame 60 the frames of the second before it come at once, the current one last.
    const int64_t now = 5000 + 2000 + 5;
    uint32_t dropped = 0;
    for (uint32_t n = 30; n <= 60; ++n)
        EXPECT_FALSE(queue.Push(frameOf(n * 3000), queue.Due(n * 3000, now, n == 60), now, &dropped)); // late
    const std::vector<uint32_t> shown = releaseAt(queue, now, &dropped);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 60u * 3000);
    // Only the frames within kLateMs of their time are shown, in order.
    EXPECT_LE(shown.size(), size_t(RenderQueue::kLateMs / 33 + 1));
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 3000);
    EXPECT_EQ(shown.size() + dropped, 31u);
    EXPECT_TRUE(queue.empty());
}

TEST(RenderQueue, AFullQueueShowsItsFirstFrameAtOnceWhenItIsNotLate)
{
    // A sender whose timestamps run ahead of our clock: each frame is due later than the last.
    RenderQueue queue;
    uint32_t dropped = 0;
    std::vector<uint32_t> shown;
    for (uint32_t n = 0; n < 20; ++n) {
        const int64_t now = 1000 + n; // a frame a millisecond, 33 ms of media apart
        if (auto f = queue.Push(frameOf(n * 3000), queue.Due(n * 3000, now), now, &dropped))
            shown.push_back(f->rtp_timestamp);
        for (const uint32_t t : releaseAt(queue, now, &dropped)) shown.push_back(t);
    }
    EXPECT_EQ(dropped, 0u);
    ASSERT_GE(shown.size(), 20u - RenderQueue::kMaxFrames);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], uint32_t(i) * 3000);
}
