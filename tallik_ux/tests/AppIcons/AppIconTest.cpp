// The application icon loader over a stand-in file-icon source: bytes (or none) delivered on the
// window's UI thread, nothing after destroy, and the path taken from the caller's string.
#include "TKD/FileIconSource.h"
#include "TKD/UxAppIcon.h"
#include "UxTestSupport/EngineFixture.h"

using namespace UxTest;

namespace {

class StandInIcons : public TKD::FileIconSource {
public:
    std::vector<uint8_t> iconPng(const std::string& path) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        asked.push_back(path);
        auto it = icons.find(path);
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
    g_icons.push_back({index, png == nullptr, std::string(reinterpret_cast<const char*>(png), png ? size : 0),
                       std::this_thread::get_id()});
}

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
            std::lock_guard<std::mutex> lock(g_mutex);
            g_icons.clear();
        }
        source.icons["/usr/bin/tool"] = {0x89, 'P', 'N', 'G'};
        TKD::FileIconSource::install(&source);
    }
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

TEST_F(AppIcons, NothingIsDeliveredAfterDestroy)
{
    TestUi& ui = addWindow();
    tkd_ai* loader = create(ui, "/usr/bin/tool", 5);
    EXPECT_GE(tkd_ai_addRef(loader), 1); // the test's own reference, for after destroy
    // The work ran and the delivery waits in the window's queue, whose wake-up is still pending.
    ASSERT_TRUE(holdingMainUntil([&] { return source.askedCount() == 1 && app->pendingMain() > 0; }));
    tkd_ai_destroy(loader);
    EXPECT_EQ(tkd_ai_getRefId(loader), -1);
    const int drains = ui.thread->drains();
    ASSERT_TRUE(until([&] { return ui.thread->drains() > drains; }));
    EXPECT_TRUE(icons().empty());
    EXPECT_EQ(tkd_ai_release(loader), 0u) << "the last reference";
}

} // namespace
