// The golden comparison: a drift within the channel tolerance passes, more than half a percent
// of pixels beyond it fails, a size change always fails; the diff marks the differing pixels.
#include "GalleryShots.h"

#include <gtest/gtest.h>

namespace {

QImage plain(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(GoldenComparison, ToleranceAndShareOfDifferingPixelsDecide)
{
    struct Case {
        const char* what;
        int changed; // pixels of the 100 x 100 picture changed
        int by;      // in the green channel
        bool passes;
        int differing; // counted beyond the tolerance
    };
    const Case cases[] = {
        {"identical", 0, 0, true, 0},
        {"every pixel within the tolerance", 10000, Gallery::kTolerance, true, 0},
        {"50 pixels just beyond", 50, Gallery::kTolerance + 1, true, 50},
        {"51 pixels just beyond", 51, Gallery::kTolerance + 1, false, 51},
        {"a whole row far off", 100, 200, false, 100},
    };
    const QImage expected = plain(100, 100, qRgb(20, 40, 60));
    for (const Case& c : cases) {
        QImage actual = expected;
        for (int i = 0; i < c.changed; ++i) actual.setPixel(i % 100, i / 100, qRgb(20, 40 + c.by, 60));
        const Gallery::Comparison r = Gallery::compare(actual, expected);
        EXPECT_EQ(r.within(Gallery::kMaxDiffering), c.passes) << c.what;
        EXPECT_EQ(r.differing, c.differing) << c.what;
        EXPECT_EQ(r.largest, c.by) << c.what;
        ASSERT_EQ(r.diff.size(), expected.size()) << c.what;
        if (c.differing) {
            EXPECT_EQ(r.diff.pixel(0, 0), qRgb(255, 0, 0)) << c.what;
        }
        EXPECT_NE(r.diff.pixel(99, 99), qRgb(255, 0, 0)) << c.what;
    }
}

TEST(GoldenComparison, ASizeChangeFailsWithoutADiff)
{
    const Gallery::Comparison r = Gallery::compare(plain(100, 101, qRgb(1, 2, 3)), plain(100, 100, qRgb(1, 2, 3)));
    EXPECT_FALSE(r.sameSize);
    EXPECT_FALSE(r.within(1.0));
    EXPECT_TRUE(r.diff.isNull());
}

TEST(GoldenComparison, TransparencyCountsAsAChannel)
{
    const Gallery::Comparison r =
        Gallery::compare(plain(10, 10, qRgba(0, 0, 0, 0)), plain(10, 10, qRgba(0, 0, 0, 255)));
    EXPECT_EQ(r.differing, 100);
}

TEST(GoldenComparison, UpdatingIsOffUnlessAskedFor)
{
    if (qEnvironmentVariableIsSet("TK_UPDATE_GOLDENS")) GTEST_SKIP() << "TK_UPDATE_GOLDENS is set for this run";
    EXPECT_FALSE(Gallery::updatingGoldens());
}

} // namespace
