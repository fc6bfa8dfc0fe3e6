/*
 * Checks that the number of encoder threads has no effect on the output. One made-up desktop
 * sequence is encoded with one thread and again with two and four, and block ids, payloads,
 * balances and frame counts must match exactly. The runs can be compared because each restarts the
 * fake clock and uses the same pictures and settings.
 */
#include "QVCodec/ScreenEncoderImpl.h"

#include "QVCodec/CodecSettings.h"

#include "CodecTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

using CodecTest::Content;
using CodecTest::Picture;

namespace {

uint32_t g_now = 1000;
uint32_t fakeClock()
{
    return g_now;
}

// A desktop-like sequence: text, a window and a photo region, then the text scrolling, the window
// moving and the photo changing, with full frames and frames limited to a changed rectangle.
struct Step {
    Picture picture;
    QVCodec::Rect rect;
};

// Builds six pictures that depend only on the size, so repeated calls return equal sequences. The
// text source is twice as high as the screen because frame f starts 14 * f rows down: the last
// starts at row 70, so h must be at least 70 to stay within it.
std::vector<Step> desktopSequence(int32_t w, int32_t h)
{
    const Picture text = CodecTest::makeScreen(Content::Text, w, 2 * h, 3);
    const Picture ui = CodecTest::makeScreen(Content::Ui, w / 2, h / 2, 5);
    std::vector<Step> steps;
    for (int32_t f = 0; f < 6; ++f) {
        Picture pic(w, h);
        std::memcpy(pic.pixels.data(), text.pixels.data() + static_cast<size_t>(f) * 14 * text.stride(),
                    pic.pixels.size());
        // The window moves 23 right and 7 down per frame. Its copy is clipped to the screen, but
        // wx itself must stay below w or the clipped width turns negative.
        const int32_t wx = 40 + 23 * f, wy = 30 + 7 * f;
        for (int32_t y = 0; y < ui.height && wy + y < h; ++y)
            std::memcpy(&pic.pixels[(static_cast<size_t>(wy + y) * w + wx) * 4],
                        &ui.pixels[static_cast<size_t>(y) * ui.stride()],
                        4 * static_cast<size_t>(std::min(ui.width, w - wx)));
        // The photo is drawn after the window and covers it where they overlap. The changing seed
        // gives it new content in every frame.
        const Picture photo = CodecTest::makeScreen(Content::Photo, w / 4, h / 4, 10 + f);
        for (int32_t y = 0; y < photo.height; ++y)
            std::memcpy(&pic.pixels[(static_cast<size_t>(h / 2 + y) * w + w / 2) * 4],
                        &photo.pixels[static_cast<size_t>(y) * photo.stride()], photo.pixels.size() / photo.height);
        pic.fill(0, h - 10, w, 10, 0, 0, 0, 0); // a transparent strip
        // Step 3 names only the photo's rectangle although the text and window have moved as well.
        // The other steps pass an empty rectangle for the full frame.
        steps.push_back({std::move(pic), f == 3 ? QVCodec::Rect{w / 2, h / 2, w / 4, h / 4} : QVCodec::Rect{}});
    }
    return steps;
}

// Holds what the runs are compared by: blocks in the order they were popped, the balance after
// each frame and the final frame counter.
struct Output {
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> blocks;
    std::vector<int32_t> balances;
    uint64_t frames = 0;
};

Output encodeWith(int32_t threads, bool lossy, int32_t quality, int32_t colorBits, int32_t blockSize)
{
    // At tile size 32 this gives 11 x 8 tiles, the last column 10 wide and the last row 26 high.
    const int32_t w = 330, h = 250; // partial tiles on the right and bottom
    QVCodec::ScreenEncoderImpl enc;
    enc.clock = &fakeClock;
    // Every run must start at the same time. The balance depends on elapsed milliseconds and
    // steers the compare type, so a different clock could change which tiles are sent.
    g_now = 1000;
    enc.setThreads(threads);
    EXPECT_EQ(enc.threads(), threads);
    EXPECT_TRUE(enc.setBlockSize(blockSize));
    EXPECT_TRUE(enc.setSize(w, h));
    enc.setColorBits(colorBits);
    enc.setQuality(lossy, quality);
    Output out;
    for (const Step& s : desktopSequence(w, h)) {
        g_now += 40;
        enc.encodeFrame(s.picture.pixels.data(), s.picture.stride(), s.rect);
        // Recorded for every frame, so a difference that evens out by the end is still noticed.
        out.balances.push_back(enc.bwBalance());
        uint32_t id;
        std::vector<uint8_t> bytes;
        while (enc.nextBlock(&id, bytes)) out.blocks.emplace_back(id, bytes);
    }
    out.frames = enc.frameCounter();
    return out;
}

struct ThreadsCase {
    bool lossy;
    int32_t quality;
    int32_t colorBits;
    int32_t blockSize;
};

class ScreenEncoderThreads : public ::testing::TestWithParam<ThreadsCase> {
protected:
    void SetUp() override { QVCodec::CodecSettings::blockCompareMode = 6; }
};

} // namespace

TEST_P(ScreenEncoderThreads, PooledPayloadsEqualTheSingleThreadOnes)
{
    const ThreadsCase c = GetParam();
    const Output one = encodeWith(1, c.lossy, c.quality, c.colorBits, c.blockSize);
    // Guards against a trivial match. At tile size 32 the first frame yields 88 blocks, so passing
    // 100 needs blocks from later frames too.
    ASSERT_GT(one.blocks.size(), 100u);
    for (int32_t threads : {2, 4}) {
        const Output pooled = encodeWith(threads, c.lossy, c.quality, c.colorBits, c.blockSize);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(pooled.blocks.size(), one.blocks.size()) << threads << " threads";
        for (size_t i = 0; i < one.blocks.size(); ++i) {
            ASSERT_EQ(pooled.blocks[i].first, one.blocks[i].first) << "block " << i << ", " << threads << " threads";
            ASSERT_EQ(pooled.blocks[i].second, one.blocks[i].second)
                << "payload of block " << i << ", " << threads << " threads";
        }
        EXPECT_EQ(pooled.balances, one.balances) << threads << " threads";
        EXPECT_EQ(pooled.frames, one.frames) << threads << " threads";
    }
}

// One lossless case and three lossy ones, with differing quality and depth. The last uses 16 pixel
// tiles, which makes 21 x 16 = 336 smaller jobs per full frame.
INSTANTIATE_TEST_SUITE_P(Modes, ScreenEncoderThreads,
                         ::testing::Values(ThreadsCase{false, 0, 5, 32}, ThreadsCase{true, 3, 5, 32},
                                           ThreadsCase{true, 8, 8, 32}, ThreadsCase{true, 1, 6, 16}));

TEST(ScreenEncoderThreadCount, IsClampedToOneToFour)
{
    QVCodec::ScreenEncoderImpl enc;
    // Before any call the count is the encoder's own choice, so only its range is checked.
    EXPECT_GE(enc.threads(), 1);
    EXPECT_LE(enc.threads(), 4);
    enc.setThreads(0);
    EXPECT_EQ(enc.threads(), 1);
    enc.setThreads(9);
    EXPECT_EQ(enc.threads(), 4);
}
