/*
 * Checks how a render stream passes pictures from a writer to a renderer through two back frames.
 * renderFrame fills the frame that is not locked and tells the host when there is something new;
 * lockFrame hands out the newest picture and unlockFrame gives the frame back for writing. The
 * tests play both roles on one thread and recognise pictures by the counter drawn into them. The
 * host counts notices, the pool shows how many back frames exist, and a clock moved by hand drives
 * the rates. A stream is attached before use and detached at the end, which returns its frames to
 * the pool.
 */
#include "ViE/RenderFrameRegistry.h"
#include "ViE/RenderStream.h"

#include "Media/Video/TestPattern.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace qv::ViE;
using Media::Video::I420Buffer;
using Media::Video::TestPattern;

namespace {

// The number of ready notices is compared with the number of pictures rendered, to show which of
// them woke the renderer.
class Host final : public RenderStreamHost {
public:
    void registerStream(RenderStream*) override { ++registered; }
    void unregisterStream(RenderStream*) override { ++unregistered; }
    void setFrameReady() override { ++ready; }
    int registered = 0, unregistered = 0, ready = 0;
};

Media::Video::VideoFrame picture(int width, int height, uint32_t counter)
{
    Media::Video::VideoFrame f;
    f.buffer = TestPattern::Draw(width, height, counter);
    return f;
}

uint16_t counterOf(const Frame& frame)
{
    // A missing picture and an unreadable counter both give 0xffff, a value none of the tests
    // draws, so either case fails the comparison.
    return frame.picture() ? TestPattern::ReadCounter(*frame.picture()).value_or(0xffff) : 0xffff;
}

StreamSource source(uint32_t owner, uint32_t type = 3, bool bss = false)
{
    // The type goes in twice, as the top byte of the SSRC and as the type itself: type 3 gives
    // 0x03000000. With bss, owner 7 is passed as 0x80000007.
    return StreamSource::fromSsrc(type << 24, owner | (bss ? 0x80000000u : 0), int32_t(type)).value();
}

class RenderStreamTest : public ::testing::Test {
protected:
    // The own id of 0x42 decides who counts as self: a source with owner 0x42 is the session's own
    // picture, which the mirroring test relies on.
    std::shared_ptr<RenderStream> make(const StreamSource& s, uint32_t own = 0x42)
    {
        // The stream reads the time through this lambda, so a test moves the stream's clock by
        // changing nowUs. The host and the pool are lent by the fixture and outlive the streams,
        // which are locals of the tests.
        auto stream = std::make_shared<RenderStream>(&host, s, own, &pool, [this] { return nowUs; });
        stream->attach();
        return stream;
    }
    Host host;
    RenderFrameRegistry pool;
    int64_t nowUs = 1000000;
    TestSupport::LogCapture log;
};

} // namespace

TEST_F(RenderStreamTest, TwoPicturesWithoutALockShareTheWriteFrameAndOnlyTheFirstTellsTheRenderer)
{
    auto stream = make(source(7));
    EXPECT_EQ(stream->lockFrame(), nullptr); // no picture yet
    stream->renderFrame(picture(320, 180, 1));
    // Nobody has locked the first picture, so the second overwrites it in the same back frame and
    // picture 1 is never seen.
    stream->renderFrame(picture(320, 180, 2));
    // The notice goes out when the updated mark turns from clear to set; the second picture finds
    // it set already.
    EXPECT_EQ(host.ready, 1);
    EXPECT_EQ(pool.size(), 2u); // back frames A and B, nothing more
    auto frame = stream->lockFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(counterOf(*frame), 2);
    EXPECT_EQ(frame->owner(), 7u);
    EXPECT_EQ(frame->sourceType(), 3u);
    EXPECT_GT(frame->sequence(), 0u);
    // Peeking clears the updated mark; the next picture tells the renderer again.
    EXPECT_TRUE(stream->peekFrame());
    EXPECT_FALSE(stream->peekFrame());
    // The first frame is still locked here, which does not hold back the notice for the new
    // picture.
    stream->renderFrame(picture(320, 180, 3));
    EXPECT_EQ(host.ready, 2);
    EXPECT_TRUE(stream->unlockFrame(frame));
    stream->detach();
}

TEST_F(RenderStreamTest, TheWriterNeverTouchesTheLockedPicture)
{
    auto stream = make(source(7));
    stream->renderFrame(picture(320, 180, 1));
    auto locked = stream->lockFrame();
    ASSERT_TRUE(locked);
    // The address of the first plane is kept as well, so that exchanging the buffer under the lock
    // would be noticed just like overwriting it.
    const uint8_t* planes = locked->data(0);
    // Five pictures arrive during one lock. They all land in the other back frame, each replacing
    // the one before, so 6 comes out after the unlock and 2 to 5 are skipped.
    for (uint32_t n = 2; n <= 6; ++n) stream->renderFrame(picture(320, 180, n));
    EXPECT_EQ(counterOf(*locked), 1); // written while locked, into the other back frame
    EXPECT_EQ(locked->data(0), planes);
    // A second lock while locked hands the same record on (the renderer counts the locks).
    EXPECT_TRUE(stream->isLocked());
    EXPECT_EQ(stream->currentFrame(), locked);
    EXPECT_TRUE(stream->unlockFrame(locked));
    auto next = stream->lockFrame();
    ASSERT_TRUE(next);
    EXPECT_EQ(counterOf(*next), 6);
    // A long lock costs no extra memory: the two back frames still suffice.
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_TRUE(stream->unlockFrame(next));
    stream->detach();
}

TEST_F(RenderStreamTest, ACopyKeptPastItsUnlockStaysWhole)
{
    auto stream = make(source(7));
    stream->renderFrame(picture(320, 180, 1));
    auto locked = stream->lockFrame();
    // Copying a Frame does not copy the pixels, so the writer has to notice that somebody besides
    // the stream still refers to them.
    const Frame kept(*locked); // the UI's own copy shares the picture
    ASSERT_TRUE(stream->unlockFrame(locked));
    // The next pictures go into the kept picture's back frame in turn.
    for (uint32_t n = 2; n <= 5; ++n) {
        // Unlocking after each picture makes the writer alternate between the back frames, so four
        // rounds come back to the one that held picture 1.
        stream->renderFrame(picture(320, 180, n));
        auto f = stream->lockFrame();
        ASSERT_TRUE(f);
        EXPECT_EQ(counterOf(*f), n);
        ASSERT_TRUE(stream->unlockFrame(f));
    }
    // Still 1, so the writer moved on to another buffer when it reached the shared one.
    EXPECT_EQ(counterOf(kept), 1);
    stream->detach();
}

TEST_F(RenderStreamTest, ASizeChangeWhileLockedReplacesTheWriteFrameAtOnceAndTheLockedOneAtUnlock)
{
    auto stream = make(source(7));
    stream->renderFrame(picture(320, 180, 1));
    auto locked = stream->lockFrame();
    stream->renderFrame(picture(640, 360, 2));
    uint32_t w = 0, h = 0;
    // Reports the size of the newest picture, 640x360, although the locked frame still has the old
    // one.
    stream->frameSize(w, h);
    EXPECT_EQ(w, 640u);
    EXPECT_EQ(h, 360u);
    EXPECT_EQ(locked->width(), 320u); // untouched
    EXPECT_EQ(counterOf(*locked), 1);
    EXPECT_EQ(pool.size(), 2u); // the old write frame went back, a new one came
    // Only now may the old frame of 320x180 be replaced, since its holder is done with it.
    ASSERT_TRUE(stream->unlockFrame(locked));
    auto next = stream->lockFrame();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->width(), 640u);
    EXPECT_EQ(counterOf(*next), 2);
    ASSERT_TRUE(stream->unlockFrame(next));
    // The formerly locked back frame was reallocated at 640x360: the next picture goes there.
    stream->renderFrame(picture(640, 360, 3));
    next = stream->lockFrame();
    EXPECT_EQ(next->width(), 640u);
    EXPECT_EQ(counterOf(*next), 3);
    ASSERT_TRUE(stream->unlockFrame(next));
    stream->detach();
}

TEST_F(RenderStreamTest, UnlockRefusesWhatIsNotLocked)
{
    auto stream = make(source(7));
    stream->renderFrame(picture(320, 180, 1));
    // A frame this stream never handed out, used for both kinds of refusal.
    auto stranger = std::make_shared<Frame>();
    EXPECT_FALSE(stream->unlockFrame(stranger));
    // The two refusals are told apart in the log: here nothing is locked at all, further down
    // something is locked but it is another frame.
    EXPECT_EQ(log.countContaining("): no locked frames at all"), 1u);
    auto locked = stream->lockFrame();
    EXPECT_FALSE(stream->unlockFrame(stranger));
    EXPECT_EQ(log.countContaining(") isn't locked"), 1u);
    // The refused attempt left the real lock in place, so the rightful frame can still be
    // unlocked.
    EXPECT_TRUE(stream->unlockFrame(locked));
    stream->detach();
}

TEST_F(RenderStreamTest, OnlyTheOwnSessionAndTheLocalCameraAreMirrored)
{
    const struct {
        StreamSource source;
        bool mirroring;
        bool mirrored;
    } cases[] = {
        {source(0x42), true, true},   // the own session
        {StreamSource{}, true, true}, // the local camera (type 256)
        {source(7), true, false},     // somebody else
        {source(0x42), false, false}, // mirroring off
    };
    // Each case gets a fresh stream, since the source is fixed at construction.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toString());
        auto stream = make(c.source);
        stream->setSelfMirroring(c.mirroring);
        const auto in = picture(64, 32, 9);
        stream->renderFrame(in);
        auto out = stream->lockFrame();
        ASSERT_TRUE(out);
        const I420Buffer& a = *in.buffer;
        const I420Buffer& b = *out->picture();
        // Both flags start true and are cleared by the first pixel that disagrees, so each stands
        // for the whole picture.
        bool mirrored = true, same = true;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint8_t p = a.dataY()[y * a.strideY() + x];
                // In a picture 64 wide, column x moves to 63 - x: column 0 is expected at 63 and
                // column 10 at 53. The strides of input and output are applied separately because
                // they may differ.
                mirrored = mirrored && b.dataY()[y * b.strideY() + 63 - x] == p;
                same = same && b.dataY()[y * b.strideY() + x] == p;
            }
        // The chroma planes have half the size, 32x16, so the mirrored column is 31 - x. Turning
        // only the luma would leave the colours on the wrong side.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                mirrored = mirrored && b.dataU()[y * b.strideU() + 31 - x] == a.dataU()[y * a.strideU() + x];
        EXPECT_EQ(mirrored, c.mirrored);
        // Demanding the exact opposite also rules out a symmetric picture, which would satisfy
        // both flags and prove nothing.
        EXPECT_EQ(same, !c.mirrored);
        stream->unlockFrame(out);
        stream->detach();
    }
}

TEST_F(RenderStreamTest, RatesCountReceivedAndHandedOutFramesButNeverABssSource)
{
    auto shown = make(source(7));
    auto placeholder = make(source(8, 4, true));
    for (int i = 0; i < 30; ++i) {
        nowUs += 100000; // 10 frames a second over 3 s
        // Both streams get the same pictures and locks at the same times, so the bss mark alone
        // explains their different rates.
        for (auto* s : {&shown, &placeholder}) {
            (*s)->renderFrame(picture(64, 32, uint32_t(i)));
            // Every second picture is handed out: 15 of 30 over 3 seconds, which makes the
            // rendered rate 5 against a received rate of 10.
            if (i % 2 == 0) (*s)->unlockFrame((*s)->lockFrame());
        }
    }
    EXPECT_EQ(shown->receivedFrameRate(), 10);
    EXPECT_EQ(shown->renderedFrameRate(), 5);
    EXPECT_EQ(placeholder->receivedFrameRate(), 0);
    EXPECT_EQ(placeholder->renderedFrameRate(), 0);
    shown->detach();
    placeholder->detach();
}

TEST_F(RenderStreamTest, BlackIsA640x480PictureAndDetachGivesEveryBackFrameBack)
{
    auto stream = make(source(7));
    // Needs no picture from outside, which is why a placeholder can use it before there is any
    // video.
    stream->showBlack();
    auto black = stream->lockFrame();
    ASSERT_TRUE(black);
    EXPECT_EQ(black->width(), 640u);
    EXPECT_EQ(black->height(), 480u);
    const I420Buffer& b = *black->picture();
    // Luma 0 with both chroma planes at 128 is black without a tint; zeros in the chroma planes
    // would show as green.
    EXPECT_EQ(b.dataY()[0], 0);
    // This is the last luma byte if the rows are packed at 640 bytes. The chroma planes measure
    // 320x240, hence the index used for V.
    EXPECT_EQ(b.dataY()[640 * 480 - 1], 0);
    EXPECT_EQ(b.dataU()[0], 128);
    EXPECT_EQ(b.dataV()[320 * 240 - 1], 128);
    // Detached while locked: the picture stays with its holder, the pool gets both frames back.
    stream->detach();
    EXPECT_EQ(host.unregistered, 1);
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_TRUE(log.has(Log::EVT, "BackFrame1 is still locked")); // A locked, the write pointer at B
    // b refers to the picture held by black, so it stays readable although the pool is already
    // empty.
    EXPECT_EQ(b.dataU()[0], 128);
    EXPECT_EQ(stream->currentFrame(), nullptr);
}
