/*
 * Feeds frames to a Capturer from the test's thread and checks what its worker hands to the owner,
 * in which order and at which size. The owner's gate holds the worker inside OnFrame, which stands
 * for a busy encoder and makes the content of the queue predictable. The usual order is to close
 * the gate, offer a frame, wait until the worker is inside, offer more and open the gate. The last
 * test needs no Capturer: it compares the bilinear scaler with libyuv's own output.
 */
#include "ViE/Capturer.h"
#include "ViE/ScaleBilinear.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <libyuv/scale.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

using namespace qv::ViE;
using Media::Video::I420Buffer;
using Media::Video::VideoFrame;

namespace {

// Records what reaches the send stream; with the gate closed the worker waits in OnFrame.
class Owner final : public Capturer::Owner {
public:
    void OnFrame(const VideoFrame& frame, const VideoSize& scaled) override
    {
        // The wait below releases this lock, so the test can still query the owner and open the
        // gate while the worker is held.
        std::unique_lock lock(mutex);
        // Recorded before the wait, so a frame held at the gate already counts as delivered.
        delivered.push_back(frame.timestamp_us);
        sizes.push_back({uint32_t(frame.width()), uint32_t(frame.height())});
        handedScaled.push_back(scaled);
        inside = true;
        changed.notify_all();
        // With the gate open the predicate holds at once and the worker passes through.
        changed.wait(lock, [this] { return gateOpen; });
        inside = false;
    }
    // Called for the frames the capturer accepts, also for one later pushed out of the queue, so
    // this list can be longer than the delivered one.
    void onCapturedFrame(const VideoSize& captured, const VideoSize& output) override
    {
        std::lock_guard lock(mutex);
        counted.push_back({captured, output});
    }
    void close()
    {
        std::lock_guard lock(mutex);
        gateOpen = false;
    }
    void open()
    {
        std::lock_guard lock(mutex);
        gateOpen = true;
        changed.notify_all();
    }
    std::vector<int64_t> deliveredNow()
    {
        std::lock_guard lock(mutex);
        return delivered;
    }
    bool isInside()
    {
        std::lock_guard lock(mutex);
        return inside;
    }

    // Guards the fields below. The tests read the vectors directly only while no worker runs, and
    // otherwise go through deliveredNow().
    std::mutex mutex;
    std::condition_variable changed;
    bool gateOpen = true, inside = false;
    std::vector<int64_t> delivered;
    std::vector<VideoSize> sizes, handedScaled;
    std::vector<std::pair<VideoSize, VideoSize>> counted;
};

// The timestamp doubles as the frame's identity in the delivered list. It has to rise from frame
// to frame, or the capturer drops the frame.
VideoFrame frameAt(int64_t us, int w = 64, int h = 48)
{
    VideoFrame f;
    f.buffer = I420Buffer::Create(w, h);
    f.timestamp_us = us;
    return f;
}

// start() can return before the worker runs, and a frame offered before that is dropped, hence the
// wait. The function returns void because gtest's ASSERT macros require it.
void startRunning(Capturer& c)
{
    ASSERT_TRUE(c.start().ok());
    ASSERT_TRUE(TestSupport::waitFor([&] { return c.running(); }));
}

} // namespace

TEST(ViECapturer, KeepsTheTwoNewestFramesWhileTheEncoderIsBusy)
{
    Owner owner;
    Capturer capturer(&owner);
    startRunning(capturer);
    owner.close();
    capturer.OnFrame(frameAt(1));
    // Frame 1 must have left the queue before the others come. Then 2 and 3 fill the two places
    // and 4 pushes out 2, which leaves 1, 3, 4 as delivered.
    ASSERT_TRUE(TestSupport::waitFor([&] { return owner.isInside(); }));
    capturer.OnFrame(frameAt(2));
    capturer.OnFrame(frameAt(3));
    capturer.OnFrame(frameAt(4));
    capturer.OnFrame(frameAt(4)); // not later than the last: dropped, not counted
    owner.open();
    ASSERT_TRUE(TestSupport::waitFor([&] { return owner.deliveredNow().size() == 3; }));
    capturer.stop();
    EXPECT_EQ(owner.delivered, (std::vector<int64_t>{1, 3, 4}));
    // Frame 2 is counted though it was never delivered; the repeated 4 is not.
    EXPECT_EQ(owner.counted.size(), 4u);
    EXPECT_EQ(owner.counted[0].second, (VideoSize{0, 0})); // scale 1: unscaled
}

TEST(ViECapturer, FramesQueuedAtAStopAreDeliveredFirstAfterTheRestart)
{
    Owner owner;
    Capturer capturer(&owner);
    startRunning(capturer);
    owner.close();
    capturer.OnFrame(frameAt(10));
    ASSERT_TRUE(TestSupport::waitFor([&] { return owner.isInside(); }));
    capturer.OnFrame(frameAt(11));
    capturer.OnFrame(frameAt(12));
    // stop() blocks this thread until frame 10 leaves OnFrame, so another thread has to open the
    // gate.
    std::thread opener([&] {
        // Stop waits for the frame in the encoder; let it finish once stop has begun.
        TestSupport::waitFor([&] { return !capturer.running(); });
        owner.open();
    });
    capturer.stop();
    opener.join();
    // Once released, the worker ends without taking 11 and 12, which stay in the queue.
    EXPECT_EQ(owner.deliveredNow(), (std::vector<int64_t>{10}));
    capturer.OnFrame(frameAt(13)); // stopped: dropped
    // Closed again so that the restarted worker is held with its first frame.
    owner.close();
    startRunning(capturer);
    // With 11 taken out, only 12 is queued and 20 fits beside it. Offered earlier, 20 would have
    // pushed out 11.
    ASSERT_TRUE(TestSupport::waitFor([&] { return owner.isInside(); })); // 11 is in the encoder
    capturer.OnFrame(frameAt(20));
    owner.open();
    ASSERT_TRUE(TestSupport::waitFor([&] { return owner.deliveredNow().size() >= 4; }));
    capturer.stop();
    EXPECT_EQ(owner.delivered, (std::vector<int64_t>{10, 11, 12, 20}));
}

TEST(ViECapturer, ScalesAndDeliversUnscaledWhenTheScaleLeavesNothing)
{
    TestSupport::LogCapture log;
    Owner owner;
    Capturer capturer(&owner);
    startRunning(capturer);
    // Half of 641 x 481 is 320.5 x 240.5, and the fractions are cut to 320 x 240.
    capturer.setScale(0.5f);
    capturer.OnFrame(frameAt(1, 641, 481));
    ASSERT_TRUE(TestSupport::waitFor([&] { return owner.deliveredNow().size() == 1; }));
    // This would give 0.641 x 0.481, less than one pixel each way, so the frame passes at full
    // size with {0, 0} as its scaled size.
    capturer.setScale(0.001f);
    capturer.OnFrame(frameAt(2, 641, 481));
    capturer.OnFrame(frameAt(3, 641, 481));
    ASSERT_TRUE(TestSupport::waitFor([&] { return owner.deliveredNow().size() == 3; }));
    capturer.stop();
    EXPECT_EQ(owner.sizes[0], (VideoSize{320, 240}));
    EXPECT_EQ(owner.counted[0].second, (VideoSize{320, 240}));
    EXPECT_EQ(owner.sizes[1], (VideoSize{641, 481}));
    EXPECT_EQ(owner.counted[1].second, (VideoSize{0, 0}));
    // Each frame comes with its own scaled size, whatever the statistics hold when it is handed on.
    EXPECT_EQ(owner.handedScaled, (std::vector<VideoSize>{{320, 240}, {0, 0}, {0, 0}}));
    // Two frames went unscaled, but the warning comes once and not per frame.
    EXPECT_EQ(log.countContaining("gives no picture, frames go unscaled"), 1u);
}

TEST(ViECapturer, StartTwiceIsRefusedAndStopIsSafeAnytime)
{
    Owner owner;
    Capturer capturer(&owner);
    capturer.stop();              // never started
    capturer.OnFrame(frameAt(1)); // not running: dropped
    EXPECT_TRUE(owner.counted.empty());
    startRunning(capturer);
    const auto again = capturer.start();
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), qv::ViE::Error::CapturerStarted);
    EXPECT_STREQ(toString(again.error()), "Capturer is already started");
    capturer.stop(); // the worker waits on an empty queue: ends at once
    // A stop right after start, before the worker began, does not leave it waiting.
    for (int i = 0; i < 50; ++i) {
        // Unlike startRunning(), this does not wait for the worker, so stop() may come before it
        // has begun. The rounds give that timing many chances, and a missed stop would show as a
        // test that hangs.
        ASSERT_TRUE(capturer.start().ok());
        capturer.stop();
    }
    EXPECT_FALSE(capturer.running());
}

TEST(ViEScaleBilinear, AnOddPictureIsScaledBilinearlyNotByBoxes)
{
    // 321 x 181 to 160 x 90 (a quarter's second halving of an odd picture): more than half, where
    // libyuv's box and bilinear filters differ.
    auto src = Media::Video::I420Buffer::Create(321, 181);
    // The remainder keeps values within a byte and makes sharp jumps: along the first row x = 35
    // gives 245 and x = 36 gives 1. Filters that weigh neighbours differently then give different
    // results.
    for (int y = 0; y < 181; ++y)
        for (int x = 0; x < 321; ++x) src->mutableY()[y * src->strideY() + x] = uint8_t((x * 7 + y * 13) % 251);
    const auto scaled = qv::ViE::scaleBilinear(*src, 160, 90);
    ASSERT_TRUE(scaled);
    // The reference picture, made by libyuv directly with the given filter at the same sizes.
    auto expect = [&](libyuv::FilterMode mode) {
        auto out = Media::Video::I420Buffer::Create(160, 90);
        libyuv::I420Scale(src->dataY(), src->strideY(), src->dataU(), src->strideU(), src->dataV(), src->strideV(), 321,
                          181, out->mutableY(), out->strideY(), out->mutableU(), out->strideU(), out->mutableV(),
                          out->strideV(), 160, 90, mode);
        return out;
    };
    // Compared row by row over the 160 visible pixels, since a stride may be wider than the
    // picture and the bytes beyond it mean nothing.
    auto sameLuma = [&](const Media::Video::I420Buffer& a, const Media::Video::I420Buffer& b) {
        for (int y = 0; y < 90; ++y)
            if (std::memcmp(a.dataY() + y * a.strideY(), b.dataY() + y * b.strideY(), 160) != 0) return false;
        return true;
    };
    EXPECT_TRUE(sameLuma(*scaled, *expect(libyuv::kFilterBilinear)));
    // Shows that this picture does tell the two filters apart; otherwise the match above would
    // prove little.
    EXPECT_FALSE(sameLuma(*scaled, *expect(libyuv::kFilterBox)));
    // A target without width gives no picture.
    EXPECT_FALSE(qv::ViE::scaleBilinear(*src, 0, 90));
}
