// The decoder's two hand-outs: a copy of each picture that its holder may keep, and the picture
// lent out of libvpx's own frame (no copy) that shows the same pixels until the next decode.
#include "Media/Video/TestPattern.h"
#include "Media/Video/VpxDecoder.h"
#include "Media/Video/VpxEncoder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Media::Video;

namespace {

// Only the first frame is asked for as a key frame, so the later ones must be decoded in order
// after it. Timestamps step by 3000, which is 30 frames a second on a 90 kHz clock.
std::vector<std::vector<uint8_t>> encoded(int frames)
{
    VpxEncoder encoder;
    encoder.Init({320, 180, 30, 300000, 1, -6});
    std::vector<std::vector<uint8_t>> out;
    for (int n = 0; n < frames; ++n) {
        std::vector<EncodedFrame> e;
        encoder.Encode(*TestPattern::Draw(320, 180, uint32_t(n)), int64_t(n) * 3000, n == 0, e);
        for (auto& f : e) out.push_back(std::move(f.data));
    }
    return out;
}

} // namespace

TEST(VpxDecoder, LendsThePictureOutOfItsFrameWithTheSamePixelsAsTheCopy)
{
    const auto stream = encoded(5);
    // One output per input frame is needed because the loop below uses the index as the expected
    // counter.
    ASSERT_EQ(stream.size(), 5u);
    // Each decoder keeps its own reference frames, so each must see the whole stream once; sharing
    // one would decode every frame twice.
    VpxDecoder copying, lending;
    for (size_t n = 0; n < stream.size(); ++n) {
        SCOPED_TRACE(n);
        const I420Buffer::Ptr copy = copying.Decode(stream[n].data(), stream[n].size());
        const I420Buffer::Ptr lent = lending.DecodeLent(stream[n].data(), stream[n].size());
        ASSERT_TRUE(copy && lent);
        EXPECT_FALSE(copy->lent());
        EXPECT_EQ(copy->strideY(), 320);
        EXPECT_TRUE(lent->lent());
        EXPECT_FALSE(lent->mutableY());
        // A lent row may carry padding, so readers must step by the stride, while the copy is
        // packed at exactly 320.
        EXPECT_GE(lent->strideY(), 320);
        EXPECT_EQ(psnr(*copy, *lent), 99.0);
        EXPECT_EQ(TestPattern::ReadCounter(*lent), n);
    }
    // Empty input yields a null picture.
    EXPECT_FALSE(lending.DecodeLent(nullptr, 0));
}

TEST(I420Buffer, LendsOnlyPlanesWhoseStridesHoldARow)
{
    // The chroma planes are half the luma size each way: 8x2 for a 16x4 picture. Strides of 15 and
    // 7 below each fall one byte short of a row.
    std::vector<uint8_t> y(16 * 4), u(8 * 2), v(8 * 2);
    EXPECT_TRUE(I420Buffer::Lend(16, 4, y.data(), 16, u.data(), 8, v.data(), 8));
    EXPECT_FALSE(I420Buffer::Lend(16, 4, y.data(), 15, u.data(), 8, v.data(), 8));
    EXPECT_FALSE(I420Buffer::Lend(16, 4, y.data(), 16, u.data(), 7, v.data(), 8));
    EXPECT_FALSE(I420Buffer::Lend(16, 4, y.data(), 16, nullptr, 8, v.data(), 8));
    EXPECT_FALSE(I420Buffer::Lend(0, 4, y.data(), 16, u.data(), 8, v.data(), 8));
}
