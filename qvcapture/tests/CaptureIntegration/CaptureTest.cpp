// gtest first: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include "CursorCaptureWin.h"
#include "DupQVCapture.h"
#include "ImageGrabber.h"
#include "QVDesktopCaptureThread.h"
#include "Qorvane/CaptureListener.h"
#include "Qorvane/CaptureThread.h"
#include "QVDesktopCapture.h"
#include "SILConfig.h"
#include "WinDesktopCaptureThread.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"
#include "Items.h"
#include "XvfbDisplay.h"

#include <X11/extensions/Xrender.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

using namespace QVCapture;

namespace {

using QVCaptureTest::XvfbDisplay;
using Item = SharedItemsList::Item;

// The members follow the frame's byte order in memory (blue, green, red, alpha), which lets at()
// copy four bytes straight into the struct.
struct Pixel {
    uint8_t b, g, r, a;
    bool operator==(const Pixel& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};
std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(b" << int(p.b) << " g" << int(p.g) << " r" << int(p.r) << " a" << int(p.a) << ")";
}
// A pixel as a receiver reads it: an opaque frame's alpha bytes mean 255.
Pixel at(const CaptureFrame& f, int x, int y)
{
    // Rows are stride bytes apart, which need not be width x 4. Nothing checks x and y, so callers
    // must stay inside the frame.
    Pixel p;
    std::memcpy(&p, f.pixels + size_t(y) * f.stride + size_t(x) * 4, 4);
    if (f.opaque) p.a = 255;
    return p;
}
// kClear differs from opaque black only in its alpha. kGrey is the average of equal parts black
// and white, 255 / 2 = 127 after rounding down.
const Pixel kRed{0, 0, 255, 255}, kClear{0, 0, 0, 0}, kGrey{127, 127, 127, 255};

// The lists are filled here, so windows that a test looks up by title must exist before this call.
RefObj::Ptr<QVDesktopCapture> newCapture()
{
    auto capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
    capture->updateLists();
    return capture;
}

// Returns the first match when several windows have the title, and null when none has; the item
// belongs to the capture's list.
const Item* windowTitled(QVDesktopCapture& c, const std::string& title)
{
    const auto found = QVCaptureTest::windowsTitled(*c.sharedItems(), title);
    return found.empty() ? nullptr : found.front();
}

class Capture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ok());
        // Two monitors of 1920 x 1080 side by side: root x from 1920 on lies on the second one,
        // which the thread tests select with setMonitor(1).
        x.splitMonitors(1920, 1080);
    }
    // A red shared window with an unshared checkerboard window over part of it.
    void scene()
    {
        // Red covers (100,100) to (500,400) and the checkerboard (300,200) to (700,500). Created
        // later, the checkerboard is on top in the overlap from (300,200) to (500,400).
        x.window("Shared", 100, 100, 400, 300, 0xFF0000);
        const ::Window checker = x.window("Checker", 300, 200, 400, 300, 0x000000);
        x.checker(checker, 400, 300, 0x000000, 0xFFFFFF);
    }
    // Takes whole-screen sharing away and unshares the checkerboard; the red window's state is not
    // touched, only asserted. Both windows must be in the capture's list, as the lookups are
    // dereferenced unchecked. A failed ASSERT here returns from this helper only, not from the
    // calling test.
    void shareOnlyTheRedWindow(QVDesktopCapture& c)
    {
        SILConfig* config = c.mainConfig();
        config->wholeScreen = false;
        config->setState(windowTitled(c, "Checker")->id, false);
        ASSERT_EQ(config->getItemState(windowTitled(c, "Shared")->id), 3);
    }
    XvfbDisplay x;
};

TEST_F(Capture, WholeScreenIsOpaqueAndTheClipIsTheFrame)
{
    x.window("Window", 100, 100, 200, 200, 0xFF0000);
    // Frames are scaled down to 96 DPI: at 144 the expected size is 1280 x 720, and the red probe
    // moves from (200,200) to (133,133), still inside the window's scaled area of about 67 to 200.
    for (int dpi : {96, 144}) {
        x.setXftDpi(dpi);
        for (const char* method : {"GDI", "DUP", "MAG"}) {
            TestSupport::ScopedEnv env("ZN_QVCAPTURE_METHOD", method);
            auto c = newCapture();
            CaptureFrame* f = c->grab(nullptr);
            ASSERT_NE(f, nullptr) << method;
            EXPECT_EQ(c->currentEngineId(), std::string(method) == "GDI" ? 1u : std::string(method) == "MAG" ? 2u : 3u);
            EXPECT_EQ(f->width, 1920u * 96 / dpi) << method << dpi;
            EXPECT_EQ(f->height, 1080u * 96 / dpi) << method << dpi;
            bool opaque = true;
            // Every seventh pixel in both directions is enough to find a region left transparent,
            // at about 42,600 reads instead of two million.
            for (uint32_t y = 0; y < f->height && opaque; y += 7)
                for (uint32_t xx = 0; xx < f->width && opaque; xx += 7) opaque = at(*f, int(xx), int(y)).a == 255;
            EXPECT_TRUE(opaque) << method;
            EXPECT_EQ(f->clipRight, int32_t(f->width));
            EXPECT_EQ(f->clipBottom, int32_t(f->height));
            EXPECT_EQ(at(*f, 200 * 96 / dpi, 200 * 96 / dpi), kRed) << method << dpi;
        }
    }
}

// The clip is the red window's box, 100 + 400 = 500 by 100 + 300 = 400. The grey check starts at
// the overlap's corner (300,200) and stops at 492 and 392, because 12 whole blocks of 16 make 192
// pixels and the 200-pixel overlap cuts through the thirteenth.
TEST_F(Capture, AnUnsharedWindowIsPixelatedAndTheRestCleared)
{
    scene();
    for (const char* method : {"GDI", "DUP"}) {
        TestSupport::ScopedEnv env("ZN_QVCAPTURE_METHOD", method);
        auto c = newCapture();
        shareOnlyTheRedWindow(*c);
        CaptureFrame* f = c->grab(nullptr);
        ASSERT_NE(f, nullptr) << method;
        EXPECT_EQ((std::vector<int32_t>{f->clipLeft, f->clipTop, f->clipRight, f->clipBottom}),
                  (std::vector<int32_t>{100, 100, 500, 400}));
        EXPECT_EQ(at(*f, 150, 150), kRed);
        EXPECT_EQ(at(*f, 50, 50), kClear);
        EXPECT_EQ(at(*f, 600, 300), kClear); // the checkerboard outside the box
        // Inside the box the checkerboard is 16 x 16 blocks of its average colour.
        for (int y = 200; y < 392; y += 5)
            for (int xx = 300; xx < 492; xx += 5) ASSERT_EQ(at(*f, xx, y), kGrey) << method << " " << xx << "," << y;
    }
}

TEST_F(Capture, AnExcludedWindowIsListedButNeverShared)
{
    const ::Window own = x.window("Own", 100, 100, 64, 64, 0x000000);
    x.checker(own, 64, 64, 0x000000, 0xFFFFFF);
    x.window("Other", 400, 100, 64, 64, 0xFF0000);
    TestSupport::ScopedEnv env("ZN_QVCAPTURE_METHOD", "GDI");
    auto c = newCapture();
    // The exclusion is followed by a second updateLists() to show that an excluded window stays in
    // the list; only its pixels are withheld.
    c->addExcludedWindow(own);
    c->updateLists();
    ASSERT_NE(windowTitled(*c, "Own"), nullptr);
    CaptureFrame* f = c->grab(nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(at(*f, 110, 110), kGrey) << "whole screen, but the excluded window is pixelated";
    EXPECT_EQ(at(*f, 410, 110), kRed);
    // No list update is needed: each grab reads the set of excluded windows again. Unpixelated,
    // the checkerboard holds pure black or white, so grey can't come from the window itself.
    c->removeExcludedWindow(own);
    f = c->grab(nullptr);
    EXPECT_NE(at(*f, 110, 110), kGrey);
}

TEST_F(Capture, TheCompositeBackEndShowsTheWindowBeneath)
{
    scene();
    TestSupport::ScopedEnv env("ZN_QVCAPTURE_METHOD", "MAG");
    auto c = newCapture();
    shareOnlyTheRedWindow(*c);
    CaptureFrame* f = c->grab(nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(c->currentEngineId(), 2u);
    // This point and the next lie in the overlap, where the checkerboard is on top. Red there
    // means the window was left out of the picture, not pixelated over it. The third point is on
    // the checkerboard outside the red box and must be clear.
    EXPECT_EQ(at(*f, 350, 250), kRed);
    EXPECT_EQ(at(*f, 480, 380), kRed);
    EXPECT_EQ(at(*f, 600, 300), kClear);
    EXPECT_EQ(f->clipRight, 500);
}

// The composite back end takes a new list of windows to leave out only when the grab's unshared
// windows changed; with nothing to leave out from the first grab on, it takes none at all.
TEST_F(Capture, TheCompositeBackEndSetsItsExcludedListOnlyWhenItChanges)
{
    scene();
    TestSupport::ScopedEnv env("ZN_QVCAPTURE_METHOD", "MAG");
    // The part of the log line that doesn't change with the number of windows, so counting it
    // counts every new list.
    const char* kSet = "windows as excluded list for MAG API";
    auto c = newCapture();
    {
        TestSupport::LogCapture log;
        ASSERT_NE(c->grab(nullptr), nullptr);
        ASSERT_NE(c->grab(nullptr), nullptr);
        EXPECT_EQ(c->currentEngineId(), 2u);
        EXPECT_EQ(log.countContaining(kSet), 0u) << "whole screen: nothing to leave out";
    }
    shareOnlyTheRedWindow(*c);
    TestSupport::LogCapture log;
    ASSERT_NE(c->grab(nullptr), nullptr);
    ASSERT_NE(c->grab(nullptr), nullptr);
    EXPECT_TRUE(log.has(Log::DBG, "Set 1 (limit 1000000) windows as excluded list for MAG API"));
    EXPECT_EQ(log.countContaining(kSet), 1u) << "the second grab's list is the same";
    c->mainConfig()->wholeScreen = true;
    // Whole-screen sharing alone would not do: a listed window is judged by its own item state, so
    // the checkerboard must be shared again before the list of unshared windows becomes empty.
    c->mainConfig()->setState(windowTitled(*c, "Checker")->id, true);
    ASSERT_NE(c->grab(nullptr), nullptr);
    // Going from one window to none is a change as well, so the empty list is set too.
    EXPECT_TRUE(log.has(Log::DBG, "Set 0 (limit 1000000) windows as excluded list for MAG API"));
    EXPECT_TRUE(log.has(Log::DBG, "Try set Mag window filter list ..."));
}

TEST(CaptureWithoutComposite, TheCompositeBackEndIsNotReady)
{
    // The log is captured before the server and the capture exist, so that the message about the
    // engine marked bad can't be missed.
    TestSupport::LogCapture log;
    XvfbDisplay x("1920x1080x24", {"-extension", "Composite"});
    ASSERT_TRUE(x.ok());
    // Not a black desktop, whose first frames the damage back end drops.
    x.window("Paint", 100, 100, 200, 200, 0xFF0000);
    auto c = newCapture();
    ASSERT_NE(c->grab(nullptr), nullptr);
    // No method is forced here. Engine 2 can't work without the extension, and the first grab must
    // still return a frame, from engine 3.
    EXPECT_EQ(c->currentEngineId(), 3u);
    EXPECT_TRUE(log.has("Mark capture engine 2 as bad (-1)"));
}

// On a black desktop the composite back end drops two black frames (as failures) before it delivers
// one, after every delivered frame; the damage back end drops five after its set-up only.
TEST(CaptureOnABlackDesktop, BlackFramesAreDroppedBeforeOneIsDelivered)
{
    TestSupport::LogCapture log;
    XvfbDisplay x("1920x1080x24", {"-br"});
    ASSERT_TRUE(x.ok());
    {
        TestSupport::ScopedEnv env("ZN_QVCAPTURE_METHOD", "MAG");
        auto c = newCapture();
        // The sequence is dropped, dropped, delivered, dropped: the first two grabs log 2 and 1
        // remaining, the third is processed although black, and the fourth starts a new round of
        // skips.
        EXPECT_EQ(c->grab(nullptr), nullptr);
        EXPECT_EQ(c->grab(nullptr), nullptr);
        ASSERT_NE(c->grab(nullptr), nullptr);
        EXPECT_EQ(c->currentEngineId(), 2u);
        EXPECT_TRUE(log.has("Receive zero display buffer, skip it (2 remain)"));
        EXPECT_TRUE(log.has("Receive zero display buffer, skip it (1 remain)"));
        EXPECT_TRUE(log.has("Receive zero display buffer, but process it"));
        EXPECT_EQ(c->grab(nullptr), nullptr) << "a delivered frame gives two skips again";
    }
    {
        TestSupport::ScopedEnv env("ZN_QVCAPTURE_METHOD", "DUP");
        auto c = newCapture();
        // Grabs one to five fail and the sixth delivers. The seventh delivers as well, which is
        // the difference from the composite back end's renewed skips.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(c->grab(nullptr), nullptr) << i;
        ASSERT_NE(c->grab(nullptr), nullptr);
        EXPECT_EQ(c->currentEngineId(), 3u);
        EXPECT_NE(c->grab(nullptr), nullptr) << "later black frames are delivered at once";
    }
}

TEST_F(Capture, TheDamageBackEndRedeliversAndUpdates)
{
    const ::Window w = x.window("Paint", 100, 100, 200, 200, 0xFF0000);
    TestSupport::ScopedEnv env("ZN_QVCAPTURE_METHOD", "DUP");
    auto c = newCapture();
    ASSERT_NE(c->grab(nullptr), nullptr);
    // The engine is looked at only after a grab has succeeded; the cast both proves which back end
    // is in use and gives access to its copy counter.
    auto* dup = dynamic_cast<DupQVCapture*>(c->engine());
    ASSERT_NE(dup, nullptr);
    // Repaints of the start settle; then a still screen costs no copy.
    uint64_t before = 0;
    // Ends at the first grab that copied nothing, which leaves before equal to the current count.
    // The next grab must then return a frame with that count unchanged.
    for (int i = 0; i < 50; ++i) {
        before = dup->copies();
        c->grab(nullptr);
        if (dup->copies() == before) break;
    }
    CaptureFrame* still = c->grab(nullptr);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(dup->copies(), before);
    EXPECT_EQ(at(*still, 150, 150), kRed);
    x.fill(w, 200, 200, 0x0000FF);
    bool updated = false;
    // Damage reports arrive asynchronously, so the new colour may take several grabs to show; a
    // null frame just means another try. The fill 0x0000FF is blue, which is 255 in the first byte
    // of a Pixel.
    for (int i = 0; i < 200 && !updated; ++i) {
        CaptureFrame* f = c->grab(nullptr);
        updated = f && at(*f, 150, 150) == (Pixel{255, 0, 0, 255});
    }
    EXPECT_TRUE(updated);
    EXPECT_GT(dup->copies(), before);
}

// Frames equal pixel for pixel, with the same clip rectangle.
::testing::AssertionResult sameFrame(const CaptureFrame& a, const CaptureFrame& b)
{
    // Sizes are compared first because at() does no bounds check. Pixels are read through at(), so
    // a frame flagged opaque can equal one with alpha written out, and padding at the end of a row
    // is ignored.
    if (a.width != b.width || a.height != b.height) return ::testing::AssertionFailure() << "sizes differ";
    if (std::vector<int32_t>{a.clipLeft, a.clipTop, a.clipRight, a.clipBottom} !=
        std::vector<int32_t>{b.clipLeft, b.clipTop, b.clipRight, b.clipBottom})
        return ::testing::AssertionFailure() << "clip rectangles differ";
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t xx = 0; xx < a.width; ++xx)
            if (!(at(a, int(xx), int(y)) == at(b, int(xx), int(y))))
                return ::testing::AssertionFailure() << "at " << xx << "," << y << ": " << at(a, int(xx), int(y))
                                                     << " against " << at(b, int(xx), int(y));
    return ::testing::AssertionSuccess();
}

TEST_F(Capture, AFrameAfterSmallRepaintsEqualsAFullGrab)
{
    const ::Window shared = x.window("Shared", 100, 100, 400, 300, 0xFF0000);
    const ::Window checker = x.window("Checker", 300, 200, 400, 300, 0x000000);
    x.checker(checker, 400, 300, 0x000000, 0xFFFFFF);
    // Positions are relative to the painted window. With the checkerboard at (300,200), the second
    // repaint covers root x 305 to 312, within the first 16-pixel block, and the third covers 490
    // to 520, across the shared box's edge at 500.
    struct Repaint {
        ::Window win;
        int x, y, w, h;
    };
    // Inside the shared window; part of one pixelated block; across the shared box's right edge.
    const Repaint repaints[] = {{shared, 10, 10, 30, 20}, {checker, 5, 3, 7, 9}, {checker, 190, 40, 30, 12}};
    unsigned long colour = 0x20C040;
    for (const char* method : {"GDI", "DUP"})
        for (bool wholeScreen : {true, false}) {
            SCOPED_TRACE(std::string(method) + (wholeScreen ? " whole screen" : " one window"));
            TestSupport::ScopedEnv env("ZN_QVCAPTURE_METHOD", method);
            auto c = newCapture();
            if (!wholeScreen) shareOnlyTheRedWindow(*c);
            ASSERT_NE(c->grab(nullptr), nullptr);
            for (const Repaint& r : repaints) {
                // Gives each repaint another colour, so a missed one can't pass for the one
                // before. The first step is 0x20C040 x 7 + 0x103050 = 0xF57210; the mask keeps 24
                // bits of RGB.
                colour = (colour * 7 + 0x103050) & 0xFFFFFF;
                GC gc = XCreateGC(x.dpy, r.win, 0, nullptr);
                XSetForeground(x.dpy, gc, colour);
                XFillRectangle(x.dpy, r.win, gc, r.x, r.y, unsigned(r.w), unsigned(r.h));
                XFreeGC(x.dpy, gc);
                // Waits until the server has carried out the fill. Otherwise the fresh capture,
                // which uses another connection, could take its reference frame before the
                // repaint.
                XSync(x.dpy, False);
                // The repaint is in once a fresh capture's frame and ours agree; a repaint not taken fails.
                auto fresh = newCapture();
                if (!wholeScreen) shareOnlyTheRedWindow(*fresh);
                const CaptureFrame* full = fresh->grab(nullptr);
                ASSERT_NE(full, nullptr);
                ::testing::AssertionResult same = ::testing::AssertionFailure();
                // The long-lived capture learns of the repaint through its own updates, so it gets
                // up to 100 grabs to catch up with the reference, which stays fixed.
                for (int i = 0; i < 100 && !same; ++i) {
                    const CaptureFrame* f = c->grab(nullptr);
                    ASSERT_NE(f, nullptr);
                    same = sameFrame(*f, *full);
                }
                // EXPECT rather than ASSERT, so one repaint that never arrives doesn't hide the
                // results of the others.
                EXPECT_TRUE(same) << r.x << "," << r.y;
            }
        }
}

// The whole screen shared hands the mirror's own pixels on, marked opaque; sharing one window clips
// them into a frame of its own with alpha written. Switching back and forth with repaints in between,
// each frame equals a fresh capture's and the whole screen is opaque.
TEST_F(Capture, SwitchingBetweenTheWholeScreenAndAWindowKeepsEveryFrameWhole)
{
    const ::Window shared = x.window("Shared", 100, 100, 400, 300, 0xFF0000);
    const ::Window checker = x.window("Checker", 300, 200, 400, 300, 0x000000);
    x.checker(checker, 400, 300, 0x000000, 0xFFFFFF);
    TestSupport::ScopedEnv env("ZN_QVCAPTURE_METHOD", "DUP");
    auto c = newCapture();
    ASSERT_NE(c->grab(nullptr), nullptr);
    unsigned long colour = 0x305070;
    for (int step = 0; step < 6; ++step) {
        // Even steps share the whole screen and odd ones only the red window, so six steps cross
        // the boundary five times and go through each form three times.
        const bool wholeScreen = step % 2 == 0;
        SCOPED_TRACE(step);
        if (wholeScreen) {
            c->mainConfig()->wholeScreen = true;
            // Undoes what shareOnlyTheRedWindow() did in the step before; the item state has to be
            // restored along with the whole-screen flag.
            c->mainConfig()->setState(windowTitled(*c, "Checker")->id, true);
        } else
            shareOnlyTheRedWindow(*c);
        // Repainted while one form is shown, then again after the switch.
        for (int paint = 0; paint < 2; ++paint) {
            colour = (colour * 5 + 0x112233) & 0xFFFFFF;
            GC gc = XCreateGC(x.dpy, paint ? checker : shared, 0, nullptr);
            XSetForeground(x.dpy, gc, colour);
            // Moves 30 pixels to the right with each step, so the fills don't land on the same
            // spot. In step 5 the checkerboard's fill covers root x 470 to 510 and crosses the
            // shared box's edge at 500 while only the red window is shared.
            XFillRectangle(x.dpy, paint ? checker : shared, gc, 20 + 30 * step, 15, 40, 25);
            XFreeGC(x.dpy, gc);
            XSync(x.dpy, False);
            auto fresh = newCapture();
            if (!wholeScreen) shareOnlyTheRedWindow(*fresh);
            const CaptureFrame* full = fresh->grab(nullptr);
            ASSERT_NE(full, nullptr);
            ::testing::AssertionResult same = ::testing::AssertionFailure();
            // Declared outside the polling loop because the checks after it need the last frame
            // compared, not a newly grabbed one.
            const CaptureFrame* f = nullptr;
            for (int i = 0; i < 100 && !same; ++i) {
                f = c->grab(nullptr);
                ASSERT_NE(f, nullptr);
                same = sameFrame(*f, *full);
            }
            EXPECT_TRUE(same) << paint;
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->opaque, wholeScreen) << "only the mirror's own pixels leave alpha to the flag";
            // A clipped frame is meant to have transparent areas, so only the whole-screen steps
            // go on to test the alpha of every pixel.
            if (!wholeScreen) continue;
            bool opaque = true;
            for (uint32_t yy = 0; yy < f->height && opaque; ++yy)
                for (uint32_t xx = 0; xx < f->width && opaque; ++xx) opaque = at(*f, int(xx), int(yy)).a == 255;
            EXPECT_TRUE(opaque);
        }
    }
}

TEST_F(Capture, ARefusedCopyKeepsTheServersErrorCode)
{
    auto display = XDisplay::open();
    ASSERT_TRUE(display);
    ImageGrabber grabber(display.get());
    OutputGeometry g;
    g.srcWidth = g.width = 100;
    g.srcHeight = g.height = 100;
    std::vector<uint8_t> out;
    // The root is 3840 wide: an area beyond it is refused.
    EXPECT_FALSE(grabber.grab(display->root(), 5000, 0, g, out));
    EXPECT_EQ(grabber.lastError(), BadMatch);
    // A valid area afterwards shows that a refusal leaves the grabber usable and that a successful
    // grab sets the stored error back to 0.
    EXPECT_TRUE(grabber.grab(display->root(), 0, 0, g, out));
    EXPECT_EQ(grabber.lastError(), 0);
}

// Reads a big-endian 32-bit number. In a PNG, 8 bytes of signature, 4 of chunk length and 4 of
// chunk type put the width at 16 and the height at 20, so the data must hold at least 24 bytes;
// callers assert that first.
uint32_t pngSide(const std::vector<uint8_t>& png, int offset)
{
    return (uint32_t(png[offset]) << 24) | (uint32_t(png[offset + 1]) << 16) | (uint32_t(png[offset + 2]) << 8) |
           png[offset + 3];
}

TEST_F(Capture, AnArgbCursorComesBackAsPngWithItsHotSpot)
{
    const ::Window w = x.window("Cursor", 100, 100, 200, 200, 0xFF0000);
    // A 48 x 48 ARGB cursor with its hot spot at (6, 9).
    XRenderPictFormat* format = XRenderFindStandardFormat(x.dpy, PictStandardARGB32);
    const Pixmap pixmap = XCreatePixmap(x.dpy, x.root(), 48, 48, 32);
    const Picture picture = XRenderCreatePicture(x.dpy, pixmap, format, 0, nullptr);
    XRenderColor colour{0xFFFF, 0, 0, 0xFFFF};
    // PictOpSrc overwrites colour and alpha alike, so the undefined contents of the new pixmap
    // don't show through.
    XRenderFillRectangle(x.dpy, PictOpSrc, picture, &colour, 0, 0, 48, 48);
    const Cursor cursor = XRenderCreateCursor(x.dpy, picture, 6, 9);
    XDefineCursor(x.dpy, w, cursor);
    // The server shows a window's cursor only while the pointer is over that window; (150,160) is
    // inside it and doubles as the expected position.
    XWarpPointer(x.dpy, None, x.root(), 0, 0, 0, 0, 150, 160);
    XSync(x.dpy, False);

    CursorCaptureWin capture;
    CursorCaptureWin::Position pos;
    capture.getPosition(pos);
    EXPECT_EQ(pos.x, 150);
    EXPECT_EQ(pos.y, 160);
    EXPECT_TRUE(pos.shapeChanged);
    std::vector<uint8_t> png;
    int32_t hx = 0, hy = 0;
    TestSupport::LogCapture log;
    ASSERT_TRUE(capture.getShape(png, hx, hy, 96));
    EXPECT_EQ(log.count(Log::DG2, "Build colored cursor 48x48"), 1u);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(pngSide(png, 16), 48u);
    EXPECT_EQ(pngSide(png, 20), 48u);
    EXPECT_EQ(hx, 6);
    EXPECT_EQ(hy, 9);
    // Fetching the shape has used up the change: polling again with the same cursor must not
    // report another.
    capture.getPosition(pos);
    EXPECT_FALSE(pos.shapeChanged);
    // At 144 DPI: 48 -> 36 (0.75) -> 32 (0.889); the hot spot by 96 / 144.
    ASSERT_TRUE(capture.getShape(png, hx, hy, 144));
    EXPECT_EQ(pngSide(png, 16), 32u);
    // 6 x 96 / 144 = 4 and 9 x 96 / 144 = 6. The image went from 48 to 32, also two thirds, so the
    // hot spot still marks the same place in the picture.
    EXPECT_EQ(hx, 4);
    EXPECT_EQ(hy, 6);
    XFreeCursor(x.dpy, cursor);
    XRenderFreePicture(x.dpy, picture);
    XFreePixmap(x.dpy, pixmap);
}

TEST(CursorPng, EncodesTheImageAndRefusesOneShorterThanItsSize)
{
    // 2 x 1: opaque red, transparent.
    const std::vector<uint8_t> bgra{0, 0, 255, 255, 0, 0, 0, 0};
    std::vector<uint8_t> png;
    ASSERT_TRUE(CursorCaptureWin::encodePng(bgra, 2, 1, png));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(pngSide(png, 16), 2u);
    EXPECT_EQ(pngSide(png, 20), 1u);
    // A 2 x 2 image needs 16 bytes and only 8 are there; the encoder must refuse instead of
    // reading past the end.
    EXPECT_FALSE(CursorCaptureWin::encodePng(bgra, 2, 2, png));
}

// A cursor of one colour with its hot spot at (1, 1).
Cursor argbCursor(XvfbDisplay& x, int side)
{
    XRenderPictFormat* format = XRenderFindStandardFormat(x.dpy, PictStandardARGB32);
    const Pixmap pixmap = XCreatePixmap(x.dpy, x.root(), side, side, 32);
    const Picture picture = XRenderCreatePicture(x.dpy, pixmap, format, 0, nullptr);
    XRenderColor colour{0, 0xFFFF, 0, 0xFFFF};
    XRenderFillRectangle(x.dpy, PictOpSrc, picture, &colour, 0, 0, side, side);
    const Cursor cursor = XRenderCreateCursor(x.dpy, picture, 1, 1);
    // The server's cursor doesn't depend on the picture and pixmap once it is created, so both can
    // go here. The caller owns the returned cursor and frees it.
    XRenderFreePicture(x.dpy, picture);
    XFreePixmap(x.dpy, pixmap);
    return cursor;
}

TEST_F(Capture, ACursorShownAgainAfterBeingHiddenReportsItsShapeChanged)
{
    const ::Window w = x.window("Cursor", 100, 100, 200, 200, 0xFF0000);
    const Cursor small = argbCursor(x, 24);
    // Too large to be taken as a shape: read as a hidden cursor.
    const Cursor huge = argbCursor(x, 600);
    XDefineCursor(x.dpy, w, small);
    XWarpPointer(x.dpy, None, x.root(), 0, 0, 0, 0, 150, 160);
    XSync(x.dpy, False);

    CursorCaptureWin capture;
    CursorCaptureWin::Position pos;
    std::vector<uint8_t> png;
    int32_t hx = 0, hy = 0;
    capture.getPosition(pos);
    ASSERT_TRUE(pos.shapeChanged);
    // Taking the shape matters for what follows: it makes the small cursor the one the receiver
    // holds before it is hidden.
    ASSERT_TRUE(capture.getShape(png, hx, hy, 96));

    XDefineCursor(x.dpy, w, huge);
    XSync(x.dpy, False);
    capture.getPosition(pos);
    ASSERT_EQ(pos.x, CursorCaptureWin::kHidden);
    // Hiding is told through the position alone and isn't reported as a new shape. A receiver that
    // asks anyway gets a single pixel with its hot spot at (0,0).
    EXPECT_FALSE(pos.shapeChanged);
    ASSERT_TRUE(capture.getShape(png, hx, hy, 96));
    EXPECT_EQ(pngSide(png, 16), 1u);
    EXPECT_EQ(png.size(), 68u);
    EXPECT_EQ(png[25], 4); // grey with alpha
    EXPECT_EQ(hx, 0);
    EXPECT_EQ(hy, 0);

    // The receiver now holds the transparent pixel: the same cursor as before is a change.
    XDefineCursor(x.dpy, w, small);
    XSync(x.dpy, False);
    capture.getPosition(pos);
    EXPECT_EQ(pos.x, 150);
    EXPECT_TRUE(pos.shapeChanged);
    XFreeCursor(x.dpy, small);
    XFreeCursor(x.dpy, huge);
}

// The callbacks run on the capture thread while the test reads the fields from its own, hence the
// atomics. The pixel kept is the red byte at (200,200), so frames must be larger than that.
struct FrameCounter : QVDesktopCaptureThread::Listener {
    void onThreadStarted() override { started = true; }
    void onThreadStopped() override { stopped = true; }
    void onCapture(CaptureFrame* f, uint32_t) override
    {
        if (!f) return;
        width = f->width;
        height = f->height;
        corner = at(*f, 200, 200).r;
        // Counted last, so a test that has seen the count rise also finds the size and colour of a
        // delivered frame.
        ++frames;
    }
    std::atomic<bool> started{false}, stopped{false};
    std::atomic<int> frames{0};
    std::atomic<uint32_t> width{0}, height{0};
    std::atomic<int> corner{0};
};

// The window's left edge at root x 2000 is column 80 of the second monitor, which begins at 1920,
// so the probe at (200,200) falls on red. The cursor is translated likewise: 2020 - 1920 = 100,
// with y unchanged.
TEST_F(Capture, TheThreadHandsFramesToItsListenersAndTranslatesTheCursor)
{
    x.window("Window", 2000, 100, 400, 400, 0xFF0000);
    FrameCounter listener;
    auto* thread = QVDesktopCaptureThread::create(nullptr, 40);
    QVDesktopCaptureThread::setInstance(thread);
    thread->capture()->updateLists();
    thread->capture()->mainConfig()->setMonitor(1);
    EXPECT_FALSE(Qorvane::CaptureThread::instance()->postTask([] {})) << "not started";
    thread->start();
    QVDesktopCaptureThread::addListener(thread, &listener);
    // Screen sharing's tasks run on the capture thread.
    std::atomic<bool> ranHere{false};
    ASSERT_TRUE(Qorvane::CaptureThread::instance()->postTask([&] { ranHere = true; }));
    ASSERT_TRUE(TestSupport::waitFor([&] { return ranHere.load(); }));
    ASSERT_TRUE(TestSupport::waitFor([&] { return listener.frames.load() >= 3; }));
    EXPECT_TRUE(listener.started.load() == false); // added after the start
    EXPECT_EQ(listener.width.load(), 1920u);
    EXPECT_EQ(listener.height.load(), 1080u);
    EXPECT_EQ(listener.corner.load(), 255); // the window at 2000 on the second monitor
    XWarpPointer(x.dpy, None, x.root(), 0, 0, 0, 0, 2020, 130);
    XSync(x.dpy, False);
    QVDesktopCaptureThread::CursorPos pos;
    thread->getCursorPos(pos);
    EXPECT_EQ(pos.x, 100);
    EXPECT_EQ(pos.y, 130);
    // The stopped flag is checked without waiting, so stop() must have told the listeners by the
    // time it returns. It also has to come before the listener on this stack goes out of scope.
    thread->stop();
    EXPECT_TRUE(listener.stopped.load());
    EXPECT_FALSE(Qorvane::CaptureThread::instance()->postTask([] {})) << "stopped";
    // The global instance is cleared before the reference is released, so that instance() doesn't
    // hand out a thread that may be gone.
    QVDesktopCaptureThread::setInstance(nullptr);
    EXPECT_EQ(Qorvane::CaptureThread::instance(), nullptr);
    thread->release();
}


// A screen-share client's listener on the capture thread.
struct ShareClient : Qorvane::CaptureListener {
    void added() override { ++adds; }
    void removed() override { ++removes; }
    void onImage(const Qorvane::Picture* p, uint32_t) override
    {
        if (!p) return;
        width = p->width;
        height = p->height;
        stride = p->stride;
        uint32_t pixel = 0;
        // All four bytes go into one integer so that a single atomic can carry the pixel to the
        // test thread; the test copies them back into a Pixel, which restores the byte order.
        std::memcpy(&pixel, p->pixels + size_t(200) * p->stride + 200 * 4, 4);
        corner = pixel;
        // Comes last for the same reason as in FrameCounter: whoever sees the count also sees the
        // fields stored before it.
        ++images;
    }
    std::atomic<int> adds{0}, removes{0}, images{0};
    std::atomic<int32_t> width{0}, height{0}, stride{0};
    std::atomic<uint32_t> corner{0};
};

TEST_F(Capture, ScreenShareListenersGetTheMainPictureUntilRemovedOrStopped)
{
    x.window("Window", 2000, 100, 400, 400, 0xFF0000);
    auto* thread = QVDesktopCaptureThread::create(nullptr, 40);
    QVDesktopCaptureThread::setInstance(thread);
    thread->capture()->updateLists();
    thread->capture()->mainConfig()->setMonitor(1);
    ShareClient early, client, stays;
    // A refused listener must leave no trace: its count of adds is checked again at the end and
    // has to be zero even though the thread started afterwards.
    EXPECT_FALSE(Qorvane::CaptureThread::instance()->addListener(&early)) << "not started";
    thread->start();
    ASSERT_TRUE(Qorvane::CaptureThread::instance()->addListener(&client));
    ASSERT_TRUE(Qorvane::CaptureThread::instance()->addListener(&stays));
    ASSERT_TRUE(TestSupport::waitFor([&] { return client.images.load() >= 2; }));
    EXPECT_EQ(client.adds.load(), 1);
    EXPECT_EQ(client.width.load(), 1920);
    EXPECT_EQ(client.height.load(), 1080);
    EXPECT_EQ(client.stride.load(), 1920 * 4);
    Pixel corner;
    const uint32_t c = client.corner.load();
    std::memcpy(&corner, &c, 4);
    // Comparing with kRed includes the alpha byte, so the picture given to share clients must have
    // 255 written there; there is no opaque flag to stand in for it here.
    EXPECT_EQ(corner, kRed);

    // Once removed (told on the capture thread), no picture follows.
    Qorvane::CaptureThread::instance()->removeListener(&client);
    ASSERT_TRUE(TestSupport::waitFor([&] { return client.removes.load() == 1; }));
    // Read only after removed() has been seen. Before that a picture could still arrive and change
    // the count.
    const int afterRemove = client.images.load();
    const int staysBefore = stays.images.load();
    // At least two more pictures to the remaining client prove that ticks went on after the
    // removal; an unchanged count for the removed one would mean little otherwise.
    ASSERT_TRUE(TestSupport::waitFor([&] { return stays.images.load() > staysBefore + 1; }));
    EXPECT_EQ(client.images.load(), afterRemove);

    thread->stop();
    // The client still registered is let go by the stop itself, and the one removed earlier isn't
    // told a second time.
    EXPECT_EQ(stays.removes.load(), 1) << "let go when the thread stops";
    EXPECT_EQ(client.removes.load(), 1);
    EXPECT_EQ(early.adds.load(), 0);
    QVDesktopCaptureThread::setInstance(nullptr);
    thread->release();
}

// An idle program's capture loop sleeps: the tick's timer runs only while someone listens.
TEST_F(Capture, TheTickRunsOnlyWhileAListenerIsRegistered)
{
    auto* thread = QVDesktopCaptureThread::create(nullptr, 40);
    // The timer's state is on the derived class only, so the thread from the factory is cast to
    // reach it.
    auto* loop = dynamic_cast<WinDesktopCaptureThread*>(thread);
    ASSERT_NE(loop, nullptr);
    thread->capture()->updateLists();
    thread->start();
    // Read on the capture thread, where the timer lives.
    const auto ticking = [&] {
        // -1 means the task hasn't run yet. The question is posted after the listener change it
        // asks about, so the answers below rely on the loop running tasks in the order they were
        // posted.
        std::atomic<int> seen{-1};
        loop->post([&] { seen = loop->ticking() ? 1 : 0; });
        EXPECT_TRUE(TestSupport::waitFor([&] { return seen.load() >= 0; }));
        return seen.load() == 1;
    };
    EXPECT_FALSE(ticking()) << "nobody listens yet";
    FrameCounter preview;
    ShareClient share;
    QVDesktopCaptureThread::addListener(thread, &preview);
    EXPECT_TRUE(ticking());
    ASSERT_TRUE(TestSupport::waitFor([&] { return preview.frames.load() >= 2; }));
    ASSERT_TRUE(loop->addListener(&share));
    // The share was added first, so the set of listeners is never empty in between and the timer
    // must stay armed throughout.
    QVDesktopCaptureThread::removeListener(thread, &preview);
    EXPECT_TRUE(ticking()) << "the share still listens";
    loop->removeListener(&share);
    EXPECT_FALSE(ticking());
    // The engine is looked at on the capture thread too, where disarming the tick resets it. The
    // two frames awaited earlier make sure there had been one to free.
    std::atomic<int> engineHeld{-1};
    loop->post([&] { engineHeld = thread->capture()->engine() ? 1 : 0; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return engineHeld.load() >= 0; }));
    EXPECT_EQ(engineHeld.load(), 0) << "no idle tick comes to free the back end";
    // Taken while the timer is disarmed, so any frame above this number must come from the tick
    // armed again for the returning listener.
    const int frames = preview.frames.load();
    QVDesktopCaptureThread::addListener(thread, &preview);
    EXPECT_TRUE(ticking()) << "armed again for the next listener";
    ASSERT_TRUE(TestSupport::waitFor([&] { return preview.frames.load() > frames; }));
    thread->stop();
    thread->release();
}

} // namespace
