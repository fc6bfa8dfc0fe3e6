#include "PixelRegion.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QVCapture;

namespace {

PixelRegion regionOf(const std::vector<Rect>& rects)
{
    PixelRegion r;
    for (const Rect& x : rects) r.unite(PixelRegion(x));
    return r;
}

// Whatever order and split the operations leave, the rectangles come out in bands: top to bottom, left to right,
// touching ones joined, a band repeating the one above joined to it.
TEST(PixelRegion, RectanglesAreInBandedForm)
{
    struct {
        const char* name;
        PixelRegion region;
        std::vector<Rect> rects;
    } cases[] = {
        {"two side by side make one", regionOf({{20, 0, 48, 32}, {0, 0, 20, 32}}), {{0, 0, 48, 32}}},
        {"two stacked alike make one", regionOf({{0, 16, 32, 40}, {0, 0, 32, 16}}), {{0, 0, 32, 40}}},
        {"overlapping ones", regionOf({{0, 0, 20, 32}, {10, 0, 48, 32}}), {{0, 0, 48, 32}}},
        {"an L in two bands", regionOf({{0, 16, 16, 32}, {0, 0, 32, 16}}), {{0, 0, 32, 16}, {0, 16, 16, 32}}},
        {"a gap keeps two bands apart", regionOf({{0, 20, 10, 30}, {0, 0, 10, 10}}), {{0, 0, 10, 10}, {0, 20, 10, 30}}},
        {"a band's rectangles left to right", regionOf({{30, 0, 40, 10}, {0, 0, 10, 10}}),
         {{0, 0, 10, 10}, {30, 0, 40, 10}}},
    };
    for (auto& c : cases) EXPECT_EQ(c.region.rects(), c.rects) << c.name;
}

TEST(PixelRegion, DifferenceAndIntersectionKeepTheForm)
{
    // A frame less a centre square: a band above, the two sides, a band below.
    PixelRegion ring(Rect{0, 0, 30, 30});
    ring.subtract(PixelRegion(Rect{10, 10, 20, 20}));
    EXPECT_EQ(ring.rects(), (std::vector<Rect>{{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 30}}));
    EXPECT_EQ(ring.area(), 800);
    // Cut to the left column the three bands are alike and join.
    ring.intersect(Rect{0, 0, 10, 30});
    EXPECT_EQ(ring.rects(), (std::vector<Rect>{{0, 0, 10, 30}}));
}

} // namespace
