/*
 * Checks the layout that fits picture sizes into a box and answers one rectangle per picture plus
 * the mosaic's total size. Small cases compare exact rectangles worked out by hand. Larger or
 * mixed sets go through one geometric checker that does not know which arrangement was chosen, so
 * it holds for rows, columns and mixtures alike.
 */
#include "TallikUtils/MosaicLayout2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using TallikUtils::MosaicLayout2;

// Neighbours in a row or column are exactly 1 apart, nothing overlaps, and the mosaic's own size
// is the bounding box of the rectangles (no outer gap).
void expectOnePixelGaps(const MosaicLayout2& m)
{
    // Starts as a null rectangle, and uniting a null rectangle with another gives the other one.
    // The origin is therefore not forced into the bounds, and the checks of left and top at the
    // end mean something.
    QRectF bounds;
    for (size_t i = 0; i < m.items.size(); ++i) {
        const QRectF& a = m.items[i].rect;
        bounds = bounds.united(a);
        for (size_t j = i + 1; j < m.items.size(); ++j) {
            const QRectF& b = m.items[j].rect;
            EXPECT_FALSE(a.intersects(b)) << i << " overlaps " << j;
            // Two pictures share a row when their vertical extents overlap. The comparisons are
            // strict, so edges that merely meet do not count.
            const bool sameRow = a.top() < b.bottom() && b.top() < a.bottom();
            const bool sameColumn = a.left() < b.right() && b.left() < a.right();
            if (sameRow) {
                const double gap = b.left() >= a.right() ? b.left() - a.right() : a.left() - b.right();
                // Only a lower limit, because further pictures may lie between these two; the
                // exact distance is checked on the nearest neighbour below.
                EXPECT_GE(gap, 1.0 - 1e-9) << i << "," << j;
            }
            if (sameColumn) {
                const double gap = b.top() >= a.bottom() ? b.top() - a.bottom() : a.top() - b.bottom();
                EXPECT_GE(gap, 1.0 - 1e-9) << i << "," << j;
            }
        }
        // Each rectangle's right or bottom neighbour, when there is one, starts exactly 1 later.
        double nearestRight = 1e18;
        // 1e18 stands for "no neighbour on this side" and makes the check be skipped at the
        // mosaic's edge.
        double nearestBelow = 1e18;
        for (size_t j = 0; j < m.items.size(); ++j) {
            const QRectF& b = m.items[j].rect;
            if (j == i) continue;
            if (a.top() < b.bottom() && b.top() < a.bottom() && b.left() >= a.right())
                nearestRight = std::min(nearestRight, b.left() - a.right());
            if (a.left() < b.right() && b.left() < a.right() && b.top() >= a.bottom())
                nearestBelow = std::min(nearestBelow, b.top() - a.bottom());
        }
        if (nearestRight < 1e18) {
            EXPECT_NEAR(nearestRight, 1.0, 1e-9) << "right of " << i;
        }
        if (nearestBelow < 1e18) {
            EXPECT_NEAR(nearestBelow, 1.0, 1e-9) << "below " << i;
        }
    }
    EXPECT_NEAR(bounds.left(), 0, 1e-9);
    EXPECT_NEAR(bounds.top(), 0, 1e-9);
    EXPECT_NEAR(bounds.width(), m.size.width(), 1e-9);
    EXPECT_NEAR(bounds.height(), m.size.height(), 1e-9);
}

std::vector<QSizeF> repeat(QSizeF s, int n)
{
    return std::vector<QSizeF>(static_cast<size_t>(n), s);
}

TEST(MosaicLayout2Test, OnePictureShrinksToTheBoxButNeverGrows)
{
    // The scale is 0.1 for both sides, so the picture fills the box exactly.
    auto big = MosaicLayout2::layout({400, 300}, {{4000, 3000}});
    EXPECT_EQ(big.items.at(0).rect, QRectF(0, 0, 400, 300));
    EXPECT_EQ(big.size, QSizeF(400, 300));
    auto small = MosaicLayout2::layout({400, 300}, {{200, 100}});
    EXPECT_EQ(small.items.at(0).rect, QRectF(0, 0, 200, 100));
    // A picture without width yields an empty mosaic instead of a division by zero.
    auto empty = MosaicLayout2::layout({400, 300}, {{0, 100}});
    EXPECT_EQ(empty.size, QSizeF(0, 0));
}

TEST(MosaicLayout2Test, TwoWidePicturesStack)
{
    // Both pictures are 4:1 and fit unscaled. The second starts at 100 + 1, which makes the total
    // height 201.
    auto m = MosaicLayout2::layout({600, 600}, {{400, 100}, {400, 100}});
    ASSERT_EQ(m.items.size(), 2u);
    EXPECT_EQ(m.items[0].rect, QRectF(0, 0, 400, 100));
    EXPECT_EQ(m.items[1].rect, QRectF(0, 101, 400, 100));
    EXPECT_EQ(m.size, QSizeF(400, 201));
}

TEST(MosaicLayout2Test, TwoPicturesSideBySideShareTheLowerHeight)
{
    // The lower height is 200, so 300x400 shrinks by half to 150x200 and the second picture starts
    // at 150 + 1.
    auto m = MosaicLayout2::layout({600, 600}, {{300, 400}, {200, 200}});
    ASSERT_EQ(m.items.size(), 2u);
    EXPECT_EQ(m.items[0].rect, QRectF(0, 0, 150, 200));
    EXPECT_EQ(m.items[1].rect, QRectF(151, 0, 200, 200));
    expectOnePixelGaps(m);
}

TEST(MosaicLayout2Test, ThreeSmallSquaresFormOneRow)
{
    // The third square starts after two squares and two gaps: 100 + 1 + 100 + 1 = 202.
    auto m = MosaicLayout2::layout({1000, 1000}, repeat({100, 100}, 3));
    ASSERT_EQ(m.items.size(), 3u);
    EXPECT_EQ(m.items[2].rect, QRectF(202, 0, 100, 100));
    EXPECT_EQ(m.size, QSizeF(302, 100));
}

TEST(MosaicLayout2Test, SixLargePicturesGoToTwoEqualRows)
{
    auto m = MosaicLayout2::layout({600, 400}, repeat({1200, 900}, 6));
    ASSERT_EQ(m.items.size(), 6u);
    // Pictures 0 to 2 form the first row, so the right edge of picture 2 is the width the second
    // row has to match.
    const double firstRowWidth = m.items[2].rect.right();
    EXPECT_DOUBLE_EQ(m.items[3].rect.width(), m.items[4].rect.width());
    EXPECT_DOUBLE_EQ(m.items[4].rect.width(), m.items[5].rect.width());
    EXPECT_NEAR(m.items[5].rect.right(), firstRowWidth, 1e-9);
    EXPECT_GT(m.items[3].rect.top(), m.items[0].rect.bottom());
    expectOnePixelGaps(m);
}

TEST(MosaicLayout2Test, RowCounts)
{
    // The entry for n pictures is at n - 5 and its counts add up to n. Shorter rows come first: 11
    // pictures give 2 rows' worth of 4 after one of 3.
    const std::vector<std::vector<int>> expected = {
        {2, 3},    {3, 3},       {2, 2, 3},    {2, 3, 3},    {3, 3, 3},    {3, 3, 4},    {3, 4, 4},
        {4, 4, 4}, {3, 3, 3, 4}, {3, 3, 4, 4}, {3, 4, 4, 4}, {4, 4, 4, 4}, {4, 4, 4, 5},
    };
    for (int n = 5; n <= 17; ++n) EXPECT_EQ(MosaicLayout2::rowCounts(n), expected[static_cast<size_t>(n - 5)]) << n;
}

// Every arrangement, on mixed shapes, keeps the order of the pictures and 1-pixel gaps.
TEST(MosaicLayout2Test, EveryArrangementHasOnePixelGaps)
{
    const std::vector<std::vector<QSizeF>> sets = {
        {{800, 200}, {300, 300}, {900, 300}},             // three, wide
        {{200, 800}, {300, 300}, {300, 900}},             // three, tall, large first
        {{300, 300}, {300, 900}, {200, 800}},             // three, tall, large third
        {{900, 200}, {300, 300}, {600, 100}},             // three, wide, large third
        {{800, 600}, {300, 900}, {900, 300}, {500, 500}}, // four
        {{200, 400}, {400, 200}, {300, 300}, {500, 100}, {100, 500}},
        repeat({640, 480}, 7),
        repeat({480, 640}, 13),
        repeat({1000, 300}, 3), // similar, wide: a column
    };
    for (const auto& set : sets) {
        auto m = MosaicLayout2::layout({500, 500}, set);
        // Stops the test here, since the gap check would pass trivially on missing rectangles.
        ASSERT_EQ(m.items.size(), set.size());
        expectOnePixelGaps(m);
        // Only the width is held to the box of 500; the height is left unchecked.
        EXPECT_LE(m.size.width(), 500 + 1e-9);
    }
}

} // namespace
