// gtest first: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include "AppInfoProvider.h"
#include "QVDesktopCapture.h"
#include "SILConfig.h"
#include "SharedItemsListWin.h"
#include "DWM.h"
#include "MonitorsListWin.h"
#include "Items.h"
#include "XvfbDisplay.h"
#include "TestSupport/LogCapture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace QVCapture;

namespace {

using QVCaptureTest::ForeignWindow;
using QVCaptureTest::windowsTitled;
using QVCaptureTest::XvfbDisplay;
using Item = SharedItemsList::Item;

// Path of the running test binary, which the lists use as the key of this process's application.
// readlink writes no terminator, so the string is built from the returned length; on failure the
// result is empty.
std::string selfExe()
{
    char link[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", link, sizeof link - 1);
    return n > 0 ? std::string(link, static_cast<size_t>(n)) : std::string();
}

// An EDID block of the output whose monitor-name descriptor holds name (13 bytes).
void setEdidName(XvfbDisplay& x, RROutput output, const char* name)
{
    // A 128-byte base block whose first descriptor starts at offset 54: five header bytes with the
    // tag 0xFC for a monitor name, then the text at offset 59. All other bytes stay zero.
    std::vector<unsigned char> edid(128, 0);
    const unsigned char header[] = {0, 0, 0, 0xFC, 0};
    std::memcpy(edid.data() + 54, header, 5);
    // Copies 13 bytes whatever the length of name, so the caller must supply that many; "Tallik
    // Panel\n" is exactly 13.
    std::memcpy(edid.data() + 59, name, 13);
    XRRChangeOutputProperty(x.dpy, output, XInternAtom(x.dpy, "EDID", False), XA_INTEGER, 8, PropModeReplace,
                            edid.data(), static_cast<int>(edid.size()));
    // The capture reads over a connection of its own, so the change must have reached the server
    // before the test goes on.
    XSync(x.dpy, False);
}

// Gives each test a virtual X server of its own, split into two monitors of 1920 x 1080 side by
// side: A from x = 0 and B from x = 1920. If the server does not start, the assertion in SetUp
// keeps the test body from running.
class Lists : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ok());
        x.splitMonitors(1920, 1080);
    }
    XvfbDisplay x;
};

// Titles are built from a number counted from 1, the monitor's name and its size. The right edge
// is exclusive: 1920 + 1920 = 3840.
TEST_F(Lists, MonitorsAreTheLogicalMonitorsWithTheirTitles)
{
    RefObj::Ptr<QVDesktopCapture> capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
    capture->updateLists();
    const auto& m = capture->monitors()->monitors();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].title, "1. A [1920x1080]");
    EXPECT_EQ(m[1].title, "2. B [1920x1080]");
    EXPECT_EQ(m[1].left, 1920);
    EXPECT_EQ(m[1].right, 3840);
    EXPECT_EQ(m[0].dpiX, 96u);
}

TEST_F(Lists, AMonitorIsNamedByItsOutputsEdid)
{
    XRRScreenResources* res = XRRGetScreenResources(x.dpy, x.root());
    ASSERT_TRUE(res && res->noutput > 0);
    const RROutput output = res->outputs[0];
    // The output is a plain id, so it remains usable after the resource list is freed.
    XRRFreeScreenResources(res);
    setEdidName(x, output, "Tallik Panel\n");
    RefObj::Ptr<QVDesktopCapture> capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
    capture->updateLists();
    const auto& m = capture->monitors()->monitors();
    ASSERT_EQ(m.size(), 2u);
    // The newline that ends the name in the descriptor is not part of the title. Only the title
    // takes the EDID name; device keeps the monitor's own name.
    EXPECT_EQ(m[0].title, "1. Tallik Panel [1920x1080]");
    EXPECT_EQ(m[0].device, "A");
    EXPECT_EQ(m[1].title, "2. B [1920x1080]") << "no output, no EDID";
}

TEST_F(Lists, FriendlyNamesComeFromTheDisplayConfigurationOncePerOutput)
{
    XRRScreenResources* res = XRRGetScreenResources(x.dpy, x.root());
    ASSERT_TRUE(res && res->noutput > 0);
    const RROutput output = res->outputs[0];
    XRROutputInfo* info = XRRGetOutputInfo(x.dpy, res, output);
    ASSERT_NE(info, nullptr);
    // Copied with its explicit length, and before XRRFreeOutputInfo releases the characters.
    const std::string path(info->name, static_cast<size_t>(info->nameLen));
    XRRFreeOutputInfo(info);
    XRRFreeScreenResources(res);
    setEdidName(x, output, "Tallik Panel\n");
    TestSupport::LogCapture log;
    RefObj::Ptr<QVDesktopCapture> capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
    capture->updateLists();
    auto* list = static_cast<MonitorsListWin*>(capture->monitors());
    // Keyed by output name rather than monitor name; B has no output and so adds no entry.
    EXPECT_EQ(list->friendlyNames(), (std::map<std::string, std::string>{{path, "Tallik Panel"}}));
    const std::string line = "MonitorsListWin::EnumFriendlyMonitorNames - new monitor: path = " + path +
                             " friendly name = Tallik Panel video output technology = " +
                             std::to_string(MonitorsListWin::outputTechnology(path)) + " flags = 5";
    // The log has been captured since before the constructor ran, so naming the output again in
    // the constructor or the refresh would raise this count to 2.
    EXPECT_EQ(log.count(Log::DBG, line), 1u) << log.lines();
    EXPECT_EQ(log.count(Log::WRN, "can't get friendly monitor names"), 0u);
}

// Starts the server without RANDR. The constructor then reports the missing support once, each
// refresh adds a warning, and the whole screen is listed as one monitor named Screen.
TEST(ListsWithoutRandr, MonitorsKeepTheirDeviceNamesAndEveryRefreshWarns)
{
    TestSupport::LogCapture log;
    XvfbDisplay x("1920x1080x24", {"-extension", "RANDR"});
    ASSERT_TRUE(x.ok());
    RefObj::Ptr<QVDesktopCapture> capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
    EXPECT_EQ(log.count(Log::FLT, "MonitorsListWin::MonitorsListWin() - can't load user32.dll ..."), 1u);
    // Counted after construction, so that the check below measures just the two refreshes,
    // whatever the constructor logged.
    const size_t before = log.count(Log::WRN, "MonitorsListWin::EnumFriendlyMonitorNames - can't get friendly monitor names");
    capture->updateLists();
    capture->updateLists();
    EXPECT_EQ(log.count(Log::WRN, "MonitorsListWin::EnumFriendlyMonitorNames - can't get friendly monitor names"),
              before + 2);
    const auto& m = capture->monitors()->monitors();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "1. Screen [1920x1080]");
}

TEST(MonitorOutputs, TechnologyByConnectorName)
{
    // eDP-1 contains the letters of DP but must come out as internal and not as 10. A name that
    // matches no connector gets kTechnologyOther.
    const std::pair<const char*, uint32_t> cases[] = {
        {"eDP-1", MonitorsListWin::kTechnologyInternal}, {"LVDS1", MonitorsListWin::kTechnologyInternal},
        {"DSI-1", MonitorsListWin::kTechnologyInternal}, {"VGA-1", 0u}, {"DVI-D-0", 4u}, {"HDMI-A-0", 5u},
        {"DP-2", 10u}, {"screen", MonitorsListWin::kTechnologyOther}};
    for (const auto& [name, code] : cases) EXPECT_EQ(MonitorsListWin::outputTechnology(name), code) << name;
}

// Builds one window for each listing rule, then checks the tree of application, process and
// window, the stability of ids, the split by monitor and the sharing of shell windows.
TEST_F(Lists, WindowsProcessesApplicationsAndTheirRules)
{
    const ::Window main = x.window("Main window", 100, 100, 400, 300, 0xFF0000);
    const ::Window second = x.window("Second window", 2000, 100, 300, 200, 0x0000FF);
    const ::Window tool = x.window("Tool of main", 150, 150, 100, 100, 0x00FF00, "_NET_WM_WINDOW_TYPE_UTILITY");
    const ::Window dock = x.window("Panel", 0, 1040, 1920, 40, 0x808080, "_NET_WM_WINDOW_TYPE_DOCK");
    const ::Window menu = x.window("Menu", 120, 120, 80, 80, 0xFFFF00, nullptr, true);
    // Belongs to another process, which has no main window. Its x of 2500 puts it on monitor B.
    ForeignWindow utility("Utility only", "utility", 2500, 500, 200, 150);
    ASSERT_NE(utility.window, 0u);

    RefObj::Ptr<QVDesktopCapture> capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
    capture->updateLists();
    SharedItemsList& list = *capture->sharedItems();

    // The two main windows of this process: one application keyed by its executable.
    const auto mains = windowsTitled(list, "Main window");
    ASSERT_EQ(mains.size(), 1u);
    const Item* process = mains[0]->parent;
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->processId, static_cast<uint32_t>(::getpid()));
    EXPECT_EQ(process->parent->key, selfExe());
    // Compares pointers: both windows must hang below the same process item, not two items with
    // the same pid.
    EXPECT_EQ(windowsTitled(list, "Second window").at(0)->parent, process);
    // A tool window of a process with a main window is not listed; a shell window or a menu never.
    EXPECT_TRUE(windowsTitled(list, "Tool of main").empty());
    EXPECT_TRUE(windowsTitled(list, "Panel").empty());
    EXPECT_TRUE(windowsTitled(list, "Menu").empty());
    // A process with only a utility window has it listed through the fallback.
    const auto fallback = windowsTitled(list, "Utility only");
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_EQ(fallback[0]->parent->processId, static_cast<uint32_t>(utility.pid()));
    // The key of the foreign application is the path of the helper program that made the window.
    EXPECT_EQ(fallback[0]->parent->parent->key, std::string(QVCAPTURE_TEST_WINDOW));

    // Ids survive a refresh.
    std::map<unsigned long, uint32_t> ids;
    for (const auto& w : list.current().windows) ids[w->window] = w->id;
    // Ids are copied out and the items looked up afresh after the refresh, so the checks do not
    // depend on old item pointers staying valid.
    const uint32_t appId = process->parent->id, processId = process->id;
    capture->updateLists();
    // For a window that was not listed before, operator[] yields 0, so an additional window with a
    // nonzero id fails here too.
    for (const auto& w : list.current().windows) EXPECT_EQ(ids[w->window], w->id) << w->title;
    EXPECT_EQ(windowsTitled(list, "Main window").at(0)->parent->id, processId);
    EXPECT_EQ(windowsTitled(list, "Main window").at(0)->parent->parent->id, appId);

    // Per monitor.
    std::vector<Item*> onA, onB;
    // Main window covers x 100 to 500 and lands on A; Second window starts at 2000 and Utility
    // only at 2500, both beyond B's left edge of 1920.
    list.collectItems(onA, capture->monitors()->monitors()[0]);
    list.collectItems(onB, capture->monitors()->monitors()[1]);
    auto titles = [](const std::vector<Item*>& items) {
        std::set<std::string> t;
        for (Item* i : items) t.insert(i->title);
        return t;
    };
    EXPECT_EQ(titles(onA), (std::set<std::string>{"Main window"}));
    EXPECT_EQ(titles(onB), (std::set<std::string>{"Second window", "Utility only"}));

    // The dock is a shell window: shared in whole-screen mode only; the menu follows its process.
    auto& win = static_cast<SharedItemsListWin&>(list);
    SILConfig* config = capture->mainConfig();
    EXPECT_TRUE(win.isShellWindow(dock));
    config->wholeScreen = true;
    EXPECT_TRUE(win.isWindowShared(dock, 0, 0, config));
    config->wholeScreen = false;
    EXPECT_FALSE(win.isWindowShared(dock, 0, 0, config));
    (void)main, (void)second, (void)tool, (void)menu;
}

// States run from 1 (not shared) through 2 (mixed) to 3 (shared). Setting an item writes the state
// to everything below it, and each group above is then worked out from its children.
TEST_F(Lists, SetStateSpreadsToChildrenAndGroupsFollow)
{
    x.window("One", 100, 100, 200, 200, 0xFF0000);
    x.window("Two", 400, 100, 200, 200, 0x00FF00);
    RefObj::Ptr<QVDesktopCapture> capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
    capture->updateLists();
    SharedItemsList& list = *capture->sharedItems();
    SILConfig* c = capture->mainConfig();
    const Item* one = windowsTitled(list, "One").at(0);
    const Item* two = windowsTitled(list, "Two").at(0);
    const Item* process = one->parent;
    const Item* app = process->parent;
    EXPECT_EQ(c->getItemState(one->id), 3);
    // One goes to 1 while Two stays at 3, so their process becomes 2, and the application above it
    // becomes 2 as well.
    c->setState(one->id, false);
    EXPECT_EQ(c->getItemState(one->id), 1);
    EXPECT_EQ(c->getItemState(two->id), 3);
    EXPECT_EQ(c->getItemState(process->id), 2);
    EXPECT_EQ(c->getItemState(app->id), 2);
    c->setState(app->id, false);
    for (const Item* i : {one, two, process, app}) EXPECT_EQ(c->getItemState(i->id), 1) << i->title;
    c->setState(process->id, true);
    for (const Item* i : {one, two, process}) EXPECT_EQ(c->getItemState(i->id), 3) << i->title;
    // The application was at 1 and is not set directly; it rises to 3 because its only process is
    // now fully shared.
    EXPECT_EQ(c->getItemState(app->id), 3);
    // A configuration made afterwards starts as a copy; a new window of an unshared process is not shared.
    c->setState(app->id, false);
    RefObj::Ptr<SILConfig> copy = RefObj::Ptr<SILConfig>::adopt(capture->createConfig());
    EXPECT_EQ(copy->getItemState(one->id), 1);
    x.window("Three", 700, 100, 200, 200, 0x0000FF);
    // The refresh reports the new window to the copy as well, where it takes state 1 from its
    // process.
    capture->updateLists();
    const Item* three = windowsTitled(list, "Three").at(0);
    EXPECT_EQ(copy->getItemState(three->id), 1);
    EXPECT_EQ(capture->configs().size(), 2u);
    // Dropping the last reference also takes the configuration off the capture's list, which
    // leaves the main one.
    copy = nullptr;
    EXPECT_EQ(capture->configs().size(), 1u);
}

TEST_F(Lists, TitlesAreUtf8AndIconsAreBounded)
{
    // Created without a title, so the name comes from the raw bytes written below.
    const ::Window w = x.window(nullptr, 100, 100, 64, 64, 0xFF0000);
    const char bad[] = "Bad \xC3\x28 title \xED\xA0\x80!";
    XChangeProperty(x.dpy, w, XInternAtom(x.dpy, "_NET_WM_NAME", False), XInternAtom(x.dpy, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(bad), static_cast<int>(std::strlen(bad)));
    // Two icons: 16 x 16 and a claimed 30000 x 30000 one that the property does not hold.
    std::vector<long> icon{16, 16};
    // One 0xAARRGGBB value per pixel, 16 * 16 = 256 in all, following the width and height.
    for (int i = 0; i < 256; ++i) icon.push_back(static_cast<long>(0x80FF0000u));
    icon.push_back(30000);
    icon.push_back(30000);
    icon.push_back(0);
    // Xlib takes 32-bit property data as an array of long, even where long has 64 bits; the count
    // is in elements, not bytes.
    XChangeProperty(x.dpy, w, XInternAtom(x.dpy, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
    XSync(x.dpy, False);

    RefObj::Ptr<QVDesktopCapture> capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
    capture->updateLists();
    const auto& windows = capture->sharedItems()->current().windows;
    ASSERT_EQ(windows.size(), 1u);
    // 0xC3 opens a two-byte sequence, but 0x28 cannot continue it: one replacement character is
    // written and the "(" is kept. ED A0 80 encodes a surrogate, and its three bytes become a
    // single replacement character.
    EXPECT_EQ(windows[0]->title, "Bad \xEF\xBF\xBD( title \xEF\xBF\xBD!");

    uint8_t* png = nullptr;
    // Asks by executable path and gets the icon of this process's window, so the 16 x 16 image
    // must be chosen and the oversized one passed over.
    const int32_t size = SharedItemsListWin::getFileIconPng(selfExe().c_str(), &png);
    ASSERT_GT(size, 8);
    // After the 8-byte signature and the 8-byte chunk head, width and height fill bytes 16 to 23
    // in big-endian order, so bytes 19 and 23 hold their lowest parts.
    EXPECT_EQ(std::memcmp(png, "\x89PNG\r\n\x1a\n", 8), 0);
    // IHDR: width and height 16.
    EXPECT_EQ(png[19], 16);
    EXPECT_EQ(png[23], 16);
    std::free(png);

    // Only the huge icon: refused.
    std::vector<long> huge{30000, 30000, 0, 0};
    // Replacing the property removes the 16 x 16 icon too, so there is nothing usable to fall back
    // on.
    XChangeProperty(x.dpy, w, XInternAtom(x.dpy, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(huge.data()), static_cast<int>(huge.size()));
    XSync(x.dpy, False);
    auto display = XDisplay::open();
    ASSERT_TRUE(display);
    EXPECT_EQ(SharedItemsListWin::windowIconPng(*display, w, &png), 0);
    // png still held the freed address before the call, so null shows that a refusal resets the
    // output pointer.
    EXPECT_EQ(png, nullptr);
}

// Icons without alpha: a _NET_WM_ICON whose alpha is 0 everywhere becomes opaque; an old WM_HINTS
// icon pixmap becomes opaque where its mask is set and transparent elsewhere.
TEST_F(Lists, AnIconWithoutAlphaIsOpaqueWhereItsMaskIsSet)
{
    auto display = XDisplay::open();
    ASSERT_TRUE(display);
    std::vector<uint8_t> bgra;
    uint32_t w = 0, h = 0;

    const ::Window plain = x.window(nullptr, 100, 100, 64, 64, 0xFF0000);
    std::vector<long> icon{4, 2};
    for (int i = 0; i < 8; ++i) icon.push_back(0x00336699);
    XChangeProperty(x.dpy, plain, XInternAtom(x.dpy, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
    XSync(x.dpy, False);
    ASSERT_TRUE(SharedItemsListWin::windowIconBgra(*display, plain, bgra, w, h));
    ASSERT_EQ(bgra.size(), 4u * 2 * 4);
    // 0x00336699 is stored as the bytes 99 66 33 00 in BGRA order. With alpha 0 in all eight
    // pixels, the icon counts as having none and each pixel gets 255.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(bgra[i * 4], 0x99);
        EXPECT_EQ(bgra[i * 4 + 3], 255) << i;
    }

    // 8 x 8 blue, the mask set in the left half only.
    const ::Window old = x.window(nullptr, 200, 100, 64, 64, 0x00FF00);
    const int depth = DefaultDepth(x.dpy, DefaultScreen(x.dpy));
    const Pixmap colour = XCreatePixmap(x.dpy, x.root(), 8, 8, static_cast<unsigned>(depth));
    // A mask has depth 1 while the colour pixmap has the screen's depth. A GC works only with
    // drawables of its own depth, so each pixmap needs a separate one.
    const Pixmap mask = XCreatePixmap(x.dpy, x.root(), 8, 8, 1);
    GC gc = XCreateGC(x.dpy, colour, 0, nullptr);
    XSetForeground(x.dpy, gc, 0x0000FF);
    XFillRectangle(x.dpy, colour, gc, 0, 0, 8, 8);
    GC maskGc = XCreateGC(x.dpy, mask, 0, nullptr);
    // A new pixmap has undefined contents, so the mask is cleared completely before its left four
    // columns are set.
    XSetForeground(x.dpy, maskGc, 0);
    XFillRectangle(x.dpy, mask, maskGc, 0, 0, 8, 8);
    XSetForeground(x.dpy, maskGc, 1);
    XFillRectangle(x.dpy, mask, maskGc, 0, 0, 4, 8);
    XWMHints* hints = XAllocWMHints();
    hints->flags = IconPixmapHint | IconMaskHint;
    hints->icon_pixmap = colour;
    hints->icon_mask = mask;
    XSetWMHints(x.dpy, old, hints);
    XFree(hints);
    XSync(x.dpy, False);
    ASSERT_TRUE(SharedItemsListWin::windowIconBgra(*display, old, bgra, w, h));
    ASSERT_EQ(w, 8u);
    ASSERT_EQ(h, 8u);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t i = 0; i < 8; ++i) {
            // Four bytes per pixel and eight pixels per row: pixel 3 of row 1 starts at (8 + 3) *
            // 4 = 44. Blue stays 255 outside the mask too; only alpha changes there.
            const uint8_t* p = &bgra[(y * 8 + i) * 4];
            EXPECT_EQ(p[0], 255);
            EXPECT_EQ(p[3], i < 4 ? 255 : 0) << i << "," << y;
        }
    uint8_t* png = nullptr;
    const int32_t size = SharedItemsListWin::windowIconPng(*display, old, &png);
    ASSERT_GT(size, 8);
    EXPECT_EQ(std::memcmp(png, "\x89PNG\r\n\x1a\n", 8), 0);
    std::free(png);
    // The hints hold just the pixmap ids, so the pixmaps must live until the last icon has been
    // read from the window.
    XFreeGC(x.dpy, gc);
    XFreeGC(x.dpy, maskGc);
    XFreePixmap(x.dpy, colour);
    XFreePixmap(x.dpy, mask);

    // An icon that keeps its alpha keeps it; no pixels or no size: the log lines.
    std::vector<uint8_t> half{1, 2, 3, 128, 1, 2, 3, 0};
    // One pixel with nonzero alpha is enough for the icon to count as having alpha, so the second
    // pixel stays at 0 and is not made opaque.
    EXPECT_TRUE(SharedItemsListWin::iconToBitmap(half, 2, 1, nullptr));
    EXPECT_EQ(half[3], 128);
    EXPECT_EQ(half[7], 0);
    TestSupport::LogCapture log;
    std::vector<uint8_t> none;
    // An empty pixel buffer and a zero width are told apart by their log lines, and both return
    // false.
    EXPECT_FALSE(SharedItemsListWin::iconToBitmap(none, 2, 1, nullptr));
    EXPECT_TRUE(log.has(Log::FLT, "Icon is invalid"));
    EXPECT_FALSE(SharedItemsListWin::iconToBitmap(half, 0, 1, nullptr));
    EXPECT_TRUE(log.has(Log::FLT, "Couldn't get valid icon info"));
}

// savePng: a bitmap becomes one whole PNG of the returned size in a malloc'ed buffer; a bitmap
// the writer cannot take gives 0, no buffer and the log line.
TEST(IconPng, SavePngHandsOutOneWholePngOrNothing)
{
    const std::vector<uint8_t> bgra{0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80};
    uint8_t* png = nullptr;
    const int32_t size = SharedItemsListWin::savePng(bgra, 2, 1, &png);
    // Signature 8, IHDR 25 and IEND 12 bytes make 45; a file with image data must be longer than
    // that.
    ASSERT_GT(size, 8 + 25 + 12);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(std::memcmp(png, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(png[19], 2);  // IHDR width
    EXPECT_EQ(png[23], 1);  // IHDR height
    EXPECT_EQ(png[25], 6);  // RGBA
    // The last chunk ends in its four-letter type and a four-byte checksum, so the type starts 8
    // bytes before the end.
    EXPECT_EQ(std::memcmp(png + size - 8, "IEND", 4), 0); // ends with its IEND chunk
    std::free(png);

    struct Case {
        std::vector<uint8_t> pixels;
        uint32_t width, height;
    };
    // No pixels, no width, no height, and a size that needs 3 * 1 * 4 = 12 bytes when the buffer
    // holds 8.
    const Case refused[] = {{{}, 2, 1}, {bgra, 0, 1}, {bgra, 2, 0}, {bgra, 3, 1}};
    for (const Case& c : refused) {
        TestSupport::LogCapture log;
        // A non-null marker that is never dereferenced; it shows that the call itself writes null
        // when it refuses.
        png = reinterpret_cast<uint8_t*>(1);
        EXPECT_EQ(SharedItemsListWin::savePng(c.pixels, c.width, c.height, &png), 0) << c.width << "x" << c.height;
        EXPECT_EQ(png, nullptr);
        EXPECT_TRUE(log.has(Log::FLT, "Can't save bitmap into stream, error: 0x00000002"));
    }
}

// The walk visits at most 1000 top-level windows and says so, also when exactly 1000 are there.
TEST_F(Lists, AGrabLeavesOutAWindowMarkedHiddenAlsoWithoutACompositor)
{
    const ::Window shown = x.window("Shown", 100, 100, 300, 200, 0xFF0000);
    const ::Window hidden = x.window("Marked hidden", 200, 150, 300, 200, 0x00FF00);
    const Atom state = XInternAtom(x.dpy, "_NET_WM_STATE", False);
    const Atom mark = XInternAtom(x.dpy, "_NET_WM_STATE_HIDDEN", False);
    // Sets only the property; nothing here unmaps the window, so the mark alone has to keep it
    // out.
    XChangeProperty(x.dpy, hidden, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&mark),
                    1);
    XSync(x.dpy, False);
    RefObj::Ptr<QVDesktopCapture> capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
    capture->updateLists();
    auto* list = static_cast<SharedItemsListWin*>(capture->sharedItems());
    // A precondition: with a compositor running, the test would not cover the case it is named
    // for.
    ASSERT_FALSE(DWM::isCompositionEnabled(*capture->display()));
    // Fills the list that windowsInZOrder returns, so it must run before the loop.
    list->collectVisibleWindows(capture->mainConfig());
    bool sawShown = false, sawHidden = false;
    for (const auto& v : list->windowsInZOrder()) {
        sawShown = sawShown || v.window == shown;
        sawHidden = sawHidden || v.window == hidden;
    }
    EXPECT_TRUE(sawShown);
    EXPECT_FALSE(sawHidden);
}

TEST_F(Lists, TheWindowWalkStopsAtItsLimitAndSaysSo)
{
    const char* kLimit = "EnumWindows_W10 - ENUM windows limit reached";
    std::vector<::Window> made;
    // One window short of the limit. The windows are never mapped, but as children of the root
    // they still count in the walk.
    for (unsigned int i = 0; i < SharedItemsListWin::kMaxWindows - 1; ++i)
        made.push_back(XCreateSimpleWindow(x.dpy, x.root(), 0, 0, 10, 10, 0, 0, 0));
    XSync(x.dpy, False);
    RefObj::Ptr<QVDesktopCapture> capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
    {
        TestSupport::LogCapture log;
        capture->updateLists();
        EXPECT_FALSE(log.has(kLimit)) << "999 windows";
    }
    // Brings the number to exactly kMaxWindows. The message is due on reaching the limit, not only
    // on passing it.
    made.push_back(XCreateSimpleWindow(x.dpy, x.root(), 0, 0, 10, 10, 0, 0, 0));
    XSync(x.dpy, False);
    {
        TestSupport::LogCapture log;
        capture->updateLists();
        EXPECT_TRUE(log.has(kLimit)) << "1000 windows";
    }
    for (::Window w : made) XDestroyWindow(x.dpy, w);
    XSync(x.dpy, False);
}

// The walk checks its traps without a sync after requests with replies: each one's error has
// reached the handler when the call returns, also on a connection of its own.
TEST_F(Lists, ATrapSeesTheErrorOfARequestWithAReplyWithoutASync)
{
    const ::Window gone = XCreateSimpleWindow(x.dpy, x.root(), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(x.dpy, gone);
    // Makes sure the server has destroyed the window before another connection asks for it.
    XSync(x.dpy, False);
    const ::Window shown = x.window("Shown", 10, 10, 50, 50, 0xFF0000);
    auto display = XDisplay::open();
    ASSERT_TRUE(display);
    Display* dpy = display->get();
    XWindowAttributes a;
    {
        XErrorTrap trap(dpy);
        EXPECT_TRUE(XGetWindowAttributes(dpy, shown, &a));
        EXPECT_FALSE(trap.failedBeforeReply());
    }
    {
        XErrorTrap trap(dpy);
        // The request returns 0 for the missing window, and its error goes to the trap instead of
        // Xlib's default handler, which would end the process.
        EXPECT_FALSE(XGetWindowAttributes(dpy, gone, &a));
        EXPECT_TRUE(trap.failedBeforeReply());
    }
    const Atom name = display->atom("_NET_WM_NAME");
    EXPECT_TRUE(display->hasProperty(shown, name));
    // For a window that is gone, the property helpers answer false and an empty string, just as
    // for a property that is not set.
    EXPECT_FALSE(display->hasProperty(gone, name));
    EXPECT_EQ(display->bytes(shown, name, display->atom("UTF8_STRING")), "Shown");
    EXPECT_TRUE(display->bytes(gone, name, display->atom("UTF8_STRING")).empty());
    // A later trap starts clean.
    XErrorTrap after(dpy);
    EXPECT_FALSE(after.failed());
}

// Without DISPLAY, a capture can still be built and refreshed: its monitor list stays empty and
// grab returns null.
TEST(ListsWithoutX, WaylandWithoutXIsCaptureUnavailable)
{
    const char* old = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may become invalid once the environment changes. An
    // unset DISPLAY is saved as empty and is not set again at the end.
    const std::string saved = old ? old : "";
    ::unsetenv("DISPLAY");
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_EQ(XDisplay::availability(), "capture unavailable: Wayland session without X");
    {
        RefObj::Ptr<QVDesktopCapture> capture = RefObj::Ptr<QVDesktopCapture>::adopt(new QVDesktopCapture());
        capture->updateLists();
        EXPECT_TRUE(capture->monitors()->monitors().empty());
        EXPECT_EQ(capture->grab(nullptr), nullptr);
    }
    ::unsetenv("WAYLAND_DISPLAY");
    if (!saved.empty()) ::setenv("DISPLAY", saved.c_str(), 1);
}

// A process that is gone cannot be opened; one whose image cannot be read (a process of another
// user, or pid 1 in a container) is opened but keeps the name "Process #%u" and an empty path.
TEST(ListsWithoutX, AProcessImageThatCannotBeReadIsToldApartFromAGoneProcess)
{
    // Both strings go in with values: success overwrites them, while a failure must leave the
    // caller's fallback name in place.
    std::string path = "kept", name = "Process #7";
    {
        TestSupport::LogCapture log;
        AppInfoProvider::imageOfProcess(static_cast<uint32_t>(::getpid()), path, name);
        EXPECT_EQ(path, selfExe());
        // The name is the part of the path after its last slash.
        EXPECT_EQ(name, path.substr(path.rfind('/') + 1));
        EXPECT_EQ(log.countContaining("process"), 0u);
    }
    path.clear();
    name = "Process #4194305";
    {
        TestSupport::LogCapture log;
        AppInfoProvider::imageOfProcess(4194305u, path, name); // above the largest pid Linux gives
        EXPECT_TRUE(log.has(Log::FLT, "Can't open process 4194305"));
        EXPECT_TRUE(path.empty());
        EXPECT_EQ(name, "Process #4194305");
    }
    char link[PATH_MAX];
    // Where pid 1's image can be read, for example when running as root, the failure cannot be
    // produced, so the rest is skipped; the checks above have already run.
    if (::readlink("/proc/1/exe", link, sizeof link) > 0) GTEST_SKIP() << "pid 1's image is readable here";
    name = "Process #1";
    TestSupport::LogCapture log;
    AppInfoProvider::imageOfProcess(1u, path, name);
    // 13 is EACCES on Linux: the process exists, but reading its image link is denied. The next
    // check makes sure this is not reported as a missing process.
    EXPECT_TRUE(log.has(Log::FLT, "Can't get process image file name for process 1. ERROR: 13"));
    EXPECT_FALSE(log.has("Can't open process 1"));
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(name, "Process #1");
}

} // namespace
