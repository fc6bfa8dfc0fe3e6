#include "IQVCapture.h"
#include "QVClipTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

using namespace QVCapture;

namespace {

struct Image {
    Image(uint32_t w, uint32_t h, uint8_t value) : pixels(size_t(w) * h * 4, value)
    {
        frame.setImage(pixels.data(), w, h);
    }
    uint32_t at(int x, int y) const
    {
        uint32_t p;
        std::memcpy(&p, pixels.data() + (size_t(y) * frame.width + x) * 4, 4);
        return p;
    }
    std::vector<uint8_t> pixels;
    CaptureFrame frame;
};

class Engine : public IQVCapture {
public:
    Engine() : IQVCapture(kGDI, true) {}
    CaptureFrame* grab(SharedItemsList*, SILConfig*) override { return nullptr; }
};

TEST(OutputGeometry, ScaledTo96Dpi)
{
    struct {
        int32_t w, h;
        uint32_t dpi;
        uint32_t outW, outH;
    } cases[] = {{3840, 2160, 144, 2560, 1440}, {1920, 1080, 120, 1536, 864}, {1920, 1080, 96, 1920, 1080}};
    Engine e;
    for (const auto& c : cases) {
        MonitorsList::Monitor m;
        m.right = c.w;
        m.bottom = c.h;
        m.dpiX = m.dpiY = c.dpi;
        const OutputGeometry g = e.outputGeometry(m);
        EXPECT_EQ(g.width, c.outW) << c.dpi;
        EXPECT_EQ(g.height, c.outH) << c.dpi;
        EXPECT_EQ(g.dpi, c.dpi) << c.dpi;
    }
}

TEST(CaptureFrame, BlackBelowSixteenInEveryColour)
{
    Image dark(4, 4, 15);
    EXPECT_TRUE(dark.frame.isBlack());
    dark.pixels[3] = 255; // alpha does not count
    EXPECT_TRUE(dark.frame.isBlack());
    dark.pixels[6] = 16;
    EXPECT_FALSE(dark.frame.isBlack());
}

// A 64 x 64 frame of grey 200 clipped by windows given topmost first.
Image clipped(const std::vector<std::pair<Rect, bool>>& windows, bool hideRest, std::vector<bool>* added = nullptr)
{
    Image img(64, 64, 200);
    QVClipTool t;
    t.setArea(0, 0, 64, 64, 96);
    for (const auto& w : windows) {
        const bool a = t.addWindowRegion(w.first, w.second);
        if (added) added->push_back(a);
    }
    if (hideRest) t.hideRest();
    t.apply(img.frame);
    return img;
}

TEST(QVClipTool, RegionsFromTopmostWindowsAndWhatApplyLeaves)
{
    // Nothing shared: all zero, empty clip.
    Image none = clipped({{Rect{0, 0, 64, 64}, false}}, false);
    EXPECT_EQ(none.at(10, 10), 0u);
    EXPECT_EQ(none.frame.clipRight, 0);
    // Shared covering everything: opaque, clip the frame.
    Image all = clipped({{Rect{0, 0, 64, 64}, true}}, false);
    EXPECT_EQ(all.at(10, 10), 0xFFC8C8C8u);
    EXPECT_EQ(all.frame.clipRight, 64);
    EXPECT_EQ(all.frame.clipBottom, 64);
    // A window entirely under a window above adds nothing; the uncovered rest is hidden.
    std::vector<bool> added;
    Image part = clipped({{Rect{0, 0, 32, 32}, true}, {Rect{8, 8, 24, 24}, false}}, true, &added);
    EXPECT_EQ(added, (std::vector<bool>{true, false}));
    EXPECT_EQ(part.frame.clipRight, 32);
    EXPECT_EQ(part.at(40, 40), 0u);
    EXPECT_EQ(part.at(10, 10), 0xFFC8C8C8u);
}

TEST(QVClipTool, FrameCoordinatesFollowTheDpi)
{
    QVClipTool t;
    t.setArea(1920, 0, 1920 + 2880, 1620, 144);
    EXPECT_EQ(t.toFrame(Rect{1920 + 150, 0, 1920 + 300, 30}).left, 100);
    EXPECT_EQ(t.frameArea().right, 1920);
}

TEST(QVClipTool, ObscureMakesBlocksOfTheirAverageFromTheTopLeft)
{
    Image img(40, 20, 0);
    for (uint32_t y = 0; y < 20; ++y)
        for (uint32_t x = 0; x < 40; ++x) img.pixels[(y * 40 + x) * 4] = static_cast<uint8_t>((x + y) % 2 ? 255 : 0);
    QVClipTool::obscure(img.frame, Rect{2, 2, 40, 20});
    // A whole 16 x 16 block averages the two values; the last band is four rows, the last block six columns.
    EXPECT_EQ(img.at(5, 5) & 0xFF, 127u);
    EXPECT_EQ(img.at(17, 17), img.at(17, 18));
    EXPECT_EQ(img.at(39, 19) >> 24, 255u);
    EXPECT_EQ(img.at(1, 1), 0u) << "outside the rectangle";
}

// Two unshared windows side by side hide one region, whose mosaic is laid from its own top left: the block at
// columns 18-33 spans the join at column 20. Thin shared windows at both edges make the whole frame the box.
TEST(QVClipTool, AdjoiningHiddenWindowsMakeOneMosaic)
{
    Image img(64, 32, 0);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 64; ++x) img.pixels[(y * 64 + x) * 4] = static_cast<uint8_t>(x < 20 ? 0 : 160);
    QVClipTool t;
    t.setArea(0, 0, 64, 32, 96);
    t.addWindowRegion(Rect{0, 0, 2, 32}, true);
    t.addWindowRegion(Rect{60, 0, 64, 32}, true);
    t.addWindowRegion(Rect{2, 0, 20, 32}, false);
    t.addWindowRegion(Rect{20, 0, 60, 32}, false);
    t.apply(img.frame);
    EXPECT_EQ(img.frame.clipRight, 64);
    EXPECT_EQ(img.at(18, 5) & 0xFF, 160u * 14 / 16) << "two columns of 0 and fourteen of 160";
    EXPECT_EQ(img.at(33, 20), img.at(18, 5));
    EXPECT_EQ(img.at(34, 5) & 0xFF, 160u);
    EXPECT_EQ(img.at(1, 5), 0xFF000000u) << "shared and opaque";
}

// The grab's list on a 64 x 64 monitor at (0, 0), with two shared windows that leave (24, 24) of
// their bounding box uncovered: the uncovered rest is hidden (pixelated inside the box) only when
// no unshared window was seen on the monitor; otherwise it keeps its captured pixels.
TEST(QVClipTool, BuildCountsOnlyUnsharedWindowsOnTheMonitor)
{
    const ZOrderWindow top{1, true, Rect{0, 0, 32, 16}}, left{3, true, Rect{0, 16, 16, 32}};
    const uint32_t opaque = 0xFFC8C8C8u, captured = 0xC8C8C8C8u;
    struct {
        const char* name;
        std::vector<ZOrderWindow> windows;
        std::set<unsigned long> excluded;
        uint32_t uncoveredInBox;
    } cases[] = {
        {"only shared windows", {top, left}, {}, opaque},
        {"an unshared window on another monitor", {top, {2, false, Rect{100, 0, 140, 40}}, left}, {}, opaque},
        {"an unshared window that only touches the edge", {top, {2, false, Rect{64, 0, 90, 64}}, left}, {}, opaque},
        {"an excluded unshared window on the monitor", {top, {2, false, Rect{40, 0, 64, 20}}, left}, {2}, opaque},
        {"an unshared window on the monitor", {top, {2, false, Rect{40, 0, 64, 20}}, left}, {}, captured},
    };
    for (const auto& c : cases) {
        Image img(64, 64, 200);
        QVClipTool t;
        t.setArea(0, 0, 64, 64, 96);
        t.buildRegions(c.windows, c.excluded);
        t.apply(img.frame);
        EXPECT_EQ(img.frame.clipRight, 32) << c.name;
        EXPECT_EQ(img.frame.clipBottom, 32) << c.name;
        EXPECT_EQ(img.at(10, 10), opaque) << c.name;
        EXPECT_EQ(img.at(24, 24), c.uncoveredInBox) << c.name;
        EXPECT_EQ(img.at(48, 48), 0u) << c.name << ": outside the shared box";
    }
}

} // namespace
