// The application icon loader over a stand-in file-icon source: bytes (or none) delivered on the
// window's UI thread, nothing after destroy, and the path taken from the caller's string; an
// application's own icon (of a window it shows) comes before the source's.
#include "TKD/FileIconSource.h"
#include "TKD/UxAppIcon.h"
#include "UxTestSupport/EngineFixture.h"

#include "QVCaptureTest/XvfbDisplay.h"

#include <climits>
#include <unistd.h>

using namespace UxTest;

namespace {

// Runs the icon loader against a map of paths to bytes, installed as the process's file-icon
// source for the length of a test. A loader asks the source for its path, and the answer comes
// back through onIcon, which records index, bytes and thread in g_icons. The tests wait on that
// list, or on the source's count of requests, before they check anything. Both records have their
// own mutex, since they are filled and read on different threads.
class StandInIcons : public TKD::FileIconSource {
public:
    std::vector<uint8_t> iconPng(const std::string& path) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        asked.push_back(path);
        auto it = icons.find(path);
        // An unknown path gives an empty vector, which the tests expect to reach the callback as a
        // null pointer.
        return it == icons.end() ? std::vector<uint8_t>() : it->second;
    }
    std::mutex mutex;
    std::map<std::string, std::vector<uint8_t>> icons;
    std::vector<std::string> asked;
    size_t askedCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return asked.size();
    }
};

struct Icon {
    int32_t index;
    bool null;
    std::string bytes;
    std::thread::id thread;
};
std::mutex g_mutex;
std::vector<Icon> g_icons;

void onIcon(int32_t index, const uint8_t* png, uint32_t size)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The bytes are copied, so the record does not depend on the buffer once the callback returns.
    // A null png is stored with length 0 whatever size says, and the flag keeps it apart from an
    // empty image.
    g_icons.push_back({index, png == nullptr, std::string(reinterpret_cast<const char*>(png), png ? size : 0),
                       std::this_thread::get_id()});
}

// Returns a copy, so a test can walk the list without holding the lock while more icons arrive.
std::vector<Icon> icons()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_icons;
}

class AppIcons : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        {
            // The list is global and would otherwise still hold the icons of the test before.
            std::lock_guard<std::mutex> lock(g_mutex);
            g_icons.clear();
        }
        source.icons["/usr/bin/tool"] = {0x89, 'P', 'N', 'G'};
        TKD::FileIconSource::install(&source);
    }
    // The installed pointer refers to a member of this fixture, so it is taken back before the
    // fixture goes, and only once the engine has stopped.
    void afterStop() override { TKD::FileIconSource::install(nullptr); }
    tkd_ai* create(TestUi& ui, const std::string& path, int32_t index)
    {
        NativeText text(path);
        const tkd_ai_Link link{index, onIcon};
        auto* loader = tkd_ai_create(text.handle(), ui.queue(), &link);
        EXPECT_EQ(text.value(), "") << "the path was taken from the caller's string";
        return loader;
    }
    StandInIcons source;
};

TEST_F(AppIcons, IconsAndTheirAbsenceArriveOnTheWindowsThread)
{
    TestUi& ui = addWindow();
    tkd_ai* tool = create(ui, "/usr/bin/tool", 3);
    tkd_ai* none = create(ui, "/no/icon", 4);
    ASSERT_TRUE(until([] { return icons().size() == 2; }));
    // The two icons may arrive in either order, so they are looked up by the index given in the
    // link.
    std::map<int32_t, Icon> by;
    for (const Icon& i : icons()) by[i.index] = i;
    EXPECT_EQ(by.at(3).bytes, std::string("\x89PNG"));
    EXPECT_EQ(by.at(3).thread, ui.thread->id());
    EXPECT_TRUE(by.at(4).null);
    EXPECT_EQ(by.at(4).thread, ui.thread->id());
    tkd_ai_setRefId(tool, 11);
    EXPECT_EQ(tkd_ai_getRefId(tool), 11);
    tkd_ai_freeImageBuffer(tool);
    tkd_ai_freeImageBuffer(tool); // the second finds nothing
    tkd_ai_destroy(tool);
    tkd_ai_destroy(none);
}

TEST_F(AppIcons, AnApplicationsOwnIconComesBeforeTheSources)
{
    QVCaptureTest::XvfbDisplay x;
    ASSERT_TRUE(x.ok());
    // A window of this process with a 16 x 16 icon: this executable's own icon.
    const ::Window w = x.window("Own", 10, 10, 64, 64, 0xFF0000);
    // The property holds width, height and then one ARGB value for each pixel: 2 + 16 * 16 = 258
    // items. Xlib takes 32-bit format data as an array of long, even where long has 64 bits.
    std::vector<long> icon{16, 16};
    for (int i = 0; i < 256; ++i) icon.push_back(static_cast<long>(0xFF00FF00u));
    XChangeProperty(x.dpy, w, XInternAtom(x.dpy, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
    // Makes the X server handle the property change before the loader looks for the window's icon.
    XSync(x.dpy, False);
    char link[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", link, sizeof link - 1);
    ASSERT_GT(n, 0);
    const std::string self(link, static_cast<size_t>(n));
    // The source knows this path too, with other bytes, so the result shows which of the two was
    // chosen.
    source.icons[self] = {0x89, 'P', 'N', 'G'};

    TestUi& ui = addWindow();
    tkd_ai* own = create(ui, self, 6);
    tkd_ai* typed = create(ui, "/usr/bin/tool", 7);
    ASSERT_TRUE(until([] { return icons().size() == 2; }));
    std::map<int32_t, Icon> by;
    for (const Icon& i : icons()) by[i.index] = i;
    const std::string& png = by.at(6).bytes;
    // The 8-byte signature, the 4-byte chunk length and the 4-byte chunk type come first, then
    // width in bytes 16 to 19 and height in 20 to 23. Both are big-endian, so byte 19 is the low
    // byte of the width.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(static_cast<uint8_t>(png[19]), 16) << "the window's icon, not the source's bytes";
    EXPECT_EQ(by.at(7).bytes, std::string("\x89PNG")) << "no window runs it: the source's icon";
    tkd_ai_destroy(own);
    tkd_ai_destroy(typed);
}

TEST_F(AppIcons, NothingIsDeliveredAfterDestroy)
{
    TestUi& ui = addWindow();
    tkd_ai* loader = create(ui, "/usr/bin/tool", 5);
    EXPECT_GE(tkd_ai_addRef(loader), 1); // the test's own reference, for after destroy
    // The work ran and the delivery waits in the window's queue, whose wake-up is still pending.
    ASSERT_TRUE(holdingMainUntil([&] { return source.askedCount() == 1 && app->pendingMain() > 0; }));
    tkd_ai_destroy(loader);
    EXPECT_EQ(tkd_ai_getRefId(loader), -1);
    // Waiting for one more drain of the window's queue gives the held delivery its chance to run.
    // Without it the empty list would prove nothing.
    const int drains = ui.thread->drains();
    ASSERT_TRUE(until([&] { return ui.thread->drains() > drains; }));
    EXPECT_TRUE(icons().empty());
    EXPECT_EQ(tkd_ai_release(loader), 0u) << "the last reference";
}

} // namespace
