/*
 * Checks which page dots are drawn for a scroll position and how the indicator widget tracks its
 * page controller. The painter tests build a DotPainter by value through dots() and inspect the
 * list it computes, so they need no widget. The last test drives a PageController instead and
 * reads the painter back from the indicator listening to it. Direction matters as much as
 * position, because the same page can put the active dot in a different slot going forward and
 * going back.
 */
#include "FormControlsFixture.h"
#include "Tallik/Widgets/Lists/DotPainter.h"
#include "Tallik/Widgets/Lists/PageViewDotIndicator.h"

#include <memory>
#include <vector>

using namespace Tallik::Widgets;

namespace {

DotPainter dots(int pages, double page, bool forward)
{
    DotPainter p;
    p.activeColor = 0xFF6897F0;
    p.inactiveColor = 0xFFD7D8DB;
    p.diameter = 5;
    p.maxDots = 4;
    p.pageCount = pages;
    p.page = page;
    p.forward = forward;
    return p;
}

int activeIndex(const std::vector<DotPainter::Dot>& ds)
{
    for (size_t i = 0; i < ds.size(); ++i)
        if (ds[i].active) return int(i);
    return -1;
}

} // namespace

TEST(DotPainter, TheActiveDotInTheWindowOfDots)
{
    // The expected slots fit a window of four that starts two pages before the current one going
    // forward and one page before it going back, held within the page range. Page 5 of 10 gives 5
    // - 3 = 2 forward and 5 - 4 = 1 back; page 8 going back would start at 7, is held at 6 and
    // gives slot 2.
    const struct {
        int pages;
        double page;
        bool forward;
        size_t count;
        int active;
    } cases[] = {
        {2, 0, true, 2, 0},  {2, 1, true, 2, 1},   {3, 1, true, 3, 1},  {10, 5, true, 4, 2},  {10, 5, false, 4, 1},
        {10, 9, true, 4, 3}, {10, 0, false, 4, 0}, {10, 0, true, 4, 0}, {10, 8, false, 4, 2}, {4, 3, false, 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages at " << c.page << (c.forward ? " fwd" : " back"));
        const auto ds = dots(c.pages, c.page, c.forward).dots();
        EXPECT_EQ(ds.size(), c.count);
        EXPECT_EQ(activeIndex(ds), c.active);
        for (size_t i = 0; i < ds.size(); ++i) {
            EXPECT_DOUBLE_EQ(ds[i].radius, 2.5);
            EXPECT_DOUBLE_EQ(ds[i].x, 11.0 * double(i));
        }
    }
}

TEST(DotPainter, ASwipeShrinksTheFirstDotAndGrowsAnExtraLastOne)
{
    // At 5.3 the row has moved 0.3 of a step left: the first dot keeps 0.7 of its radius, a fifth
    // enters at 0.3, and the dot at index 1 stands at 11 * 0.7 = 7.7.
    const auto ds = dots(10, 5.3, true).dots();
    ASSERT_EQ(ds.size(), 5u);
    EXPECT_NEAR(ds[0].radius, 2.5 * 0.7, 1e-9);
    EXPECT_NEAR(ds[4].radius, 2.5 * 0.3, 1e-9);
    for (int i = 1; i < 4; ++i) EXPECT_DOUBLE_EQ(ds[i].radius, 2.5);
    EXPECT_EQ(activeIndex(ds), 3);
    EXPECT_NEAR(ds[1].x, 11 * 0.7, 1e-9);
    EXPECT_NEAR(ds[2].x, 11 * 1.7, 1e-9);

    const auto back = dots(10, 4.6, false).dots(); // going back from 5: the active dot stays
    EXPECT_EQ(activeIndex(back), 1);
    const auto nearEnd = dots(10, 8.5, true).dots(); // from 8 towards 9
    EXPECT_EQ(activeIndex(nearEnd), 4);
}

TEST(DotPainter, RepaintsOnlyWhenWhatItDrawsFromChanged)
{
    const DotPainter a = dots(10, 5, true);
    EXPECT_TRUE(a.shouldRepaint(nullptr));
    EXPECT_FALSE(a.shouldRepaint(&a));
    const DotPainter moved = dots(10, 5.5, true);
    const DotPainter turned = dots(10, 5, false);
    const DotPainter fewer = dots(9, 5, true);
    EXPECT_TRUE(moved.shouldRepaint(&a));
    EXPECT_TRUE(turned.shouldRepaint(&a));
    EXPECT_TRUE(fewer.shouldRepaint(&a));
}

using PageDotsTest = FormControlsFixture;

TEST_F(PageDotsTest, TheIndicatorFollowsItsControllerAndItsDirection)
{
    PageController pages;
    {
        PageViewDotIndicator one(pages, 1, 0xFF6897F0, 0xFFD7D8DB, 4, 5);
        EXPECT_EQ(one.size(), QSize(0, 0));
    }
    auto dots = std::make_unique<PageViewDotIndicator>(pages, 10, 0xFF6897F0, 0xFFD7D8DB, 4, 5);
    EXPECT_EQ(dots->size(), QSize(38 + 11, 5)); // four dots and room for the growing fifth
    // A count of one also shows that the indicator destroyed above took its listener with it.
    EXPECT_EQ(pages.listenerCount(), 1u);
    EXPECT_DOUBLE_EQ(dots->painter().page, 0);
    for (double p : {1.0, 3.0, 5.0}) pages.setPage(p);
    EXPECT_TRUE(dots->painter().forward);
    EXPECT_EQ(activeIndex(dots->painter().dots()), 2);
    // Ends on a step down from 5 to 4, and that last change decides the direction.
    pages.setPage(4.6);
    pages.setPage(5.0);
    pages.setPage(4.0);
    EXPECT_FALSE(dots->painter().forward);
    EXPECT_EQ(activeIndex(dots->painter().dots()), 1);
    pages.setPage(std::nullopt);
    EXPECT_DOUBLE_EQ(dots->painter().page, 0);
    dots.reset();
    EXPECT_EQ(pages.listenerCount(), 0u);
}
