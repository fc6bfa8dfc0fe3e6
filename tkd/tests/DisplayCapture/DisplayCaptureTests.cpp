// The display-capture model over fake bridges: monitors left to right, items by title, the
// selection calls, and the instance list's renumbering on destroy.
#include "Frame/FakeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/TkdDisplayCapture.h"
#include "TKD/UiContext.h"
#include "TKDFake/Core.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

using TKD::TkdDisplayCapture;
using TKD::TkdMonitorInfo;

namespace {

// The native side of one capture model. Its own address is the handle, so an object must not move
// while a model holds it.
struct FakeBridge {
    tkd_dcb_UxLink link{};
    int32_t refId = 0;
    bool single = false;
    std::vector<tkd_dcb_MonitorInfo> monitors;
    // By monitor index: the title and id of each item, in native order.
    std::map<uint32_t, std::vector<std::pair<std::string, uint32_t>>> items;
    int32_t selected = -1;
    bool destroyed = false;
    tkd_dcb* handle() { return reinterpret_cast<tkd_dcb*>(this); }
};

class DisplayCapture : public FakeFixture {
protected:
    void SetUp() override
    {
        FakeFixture::SetUp();
        // Keeps a copy of the link, through which the tests raise the bridge's events, and starts
        // with the index the model assigned.
        TKD_FAKE_ON(tkd_dcb_create, [this](tkd_queue*, uint32_t, const tkd_dcb_UxLink* link, int32_t single) {
            FakeBridge& b = bridges.emplace_back();
            b.link = *link;
            b.refId = int32_t(link->index);
            b.single = single != 0;
            // The right-hand monitor comes first: index 0 lies at x 1920 and index 1 at x 0, so a
            // list sorted by position differs from the native one.
            b.monitors = {{1920, 0, 1280, 1024, 42, {}}, {0, 0, 1920, 1080, 0, {}}};
            // Only monitor 1 has items, and out of title order, so sorting shows and monitor 0
            // serves as the empty case.
            b.items[1] = {{"b", 3}, {"A", 1}, {"a", 2}};
            return b.handle();
        });
        TKD_FAKE_ON(tkd_dcb_monitorsCount, [this](tkd_dcb* h) { return uint32_t(of(h).monitors.size()); });
        TKD_FAKE_ON(tkd_dcb_monitorInfo, [this](tkd_dcb* h, uint32_t i) { return of(h).monitors.at(i); });
        // operator[] adds an empty list for a monitor without items, so the count is 0 instead of
        // an error.
        TKD_FAKE_ON(tkd_dcb_sharedItemsCount,
                    [this](tkd_dcb* h, uint32_t m) { return uint32_t(of(h).items[m].size()); });
        TKD_FAKE_ON(tkd_dcb_sharedItem, [this](tkd_dcb* h, uint32_t m, uint32_t i) {
            const auto& item = of(h).items[m].at(i);
            tkd_dcb_SharedItemInfo info{};
            info.name = texts.view(item.first);
            info.iconSource = texts.view("/usr/bin/" + item.first);
            info.itemId = item.second;
            // Of the items above only "a", id 2, is selected.
            info.selected = item.second == 2;
            return info;
        });
        TKD_FAKE_ON(tkd_dcb_refId, [this](tkd_dcb* h) { return of(h).refId; });
        // The index is written back to the bridge, which lets a test see a model being renumbered.
        TKD_FAKE_ON(tkd_dcb_setRefId, [this](tkd_dcb* h, int32_t id) { of(h).refId = id; });
        TKD_FAKE_ON(tkd_dcb_destroy, [this](tkd_dcb* h) { of(h).destroyed = true; });
        TKD_FAKE_ON(tkd_dcb_selectedMonitorIndex, [this](tkd_dcb* h) { return of(h).selected; });
        TKD_FAKE_ON(tkd_dcb_selectMonitor, [this](tkd_dcb* h, int32_t m) { of(h).selected = m; });
        // The context starts only after the handlers are in place, so nothing it calls finds them
        // unset.
        ctx = std::make_unique<TKD::UiContext>(2, TKD::UiContext::processResolver(),
                                               std::make_unique<TKD::ManualScheduler>());
        ctx->start();
    }
    void TearDown() override
    {
        // The context goes first, while the fake and the bridges still exist for any call its end
        // makes.
        ctx.reset();
        FakeFixture::TearDown();
    }
    // Reverses handle(), so it is valid only for handles that came from a FakeBridge.
    FakeBridge& of(tkd_dcb* h) { return *reinterpret_cast<FakeBridge*>(h); }
    std::vector<std::string> panics() const { return fake().logTexts("panic"); }

    // One list for all three events, so their order relative to each other is checked too.
    struct Heard : TKD::TkdDisplayCaptureListenerMixin {
        std::vector<std::string> got;
        void onDCInfoChanged() override { got.push_back("info"); }
        void onDCMonitorsChanged() override { got.push_back("monitors"); }
        void onDCSharedItemsChanged() override { got.push_back("items"); }
    };

    // A deque, because emplace_back leaves existing elements where they are; a vector could move
    // them as it grows and invalidate the handles already given out.
    std::deque<FakeBridge> bridges;
    TKDFake::Other texts;
    std::unique_ptr<TKD::UiContext> ctx;
};

} // namespace

TEST_F(DisplayCapture, MonitorsLeftToRightItemsByTitleAndTheSelection)
{
    auto dc = TkdDisplayCapture::create(*ctx, true);
    ASSERT_EQ(bridges.size(), 1u);
    EXPECT_TRUE(bridges[0].single);
    EXPECT_EQ(bridges[0].link.index, 0);
    // Sorting changes the order but not the first field, the native index: the monitor at x 0 is
    // still 1, the number selectMonitor takes.
    EXPECT_EQ(dc->monitors(), (std::vector<TkdMonitorInfo>{{1, 0, 1920, 1080, 0}, {0, 1920, 1280, 1024, 42}}));
    EXPECT_EQ(dc->monitors(false).front().x, 1920) << "the native order";

    Heard heard;
    dc->addListener(&heard);
    EXPECT_TRUE(dc->sharedItemsList(1).empty()) << "nothing until the bridge reports";
    // The first argument is the model's index, the second the monitor whose items to read again.
    bridges[0].link.onSharedItemsChanged(0, 1);
    const auto items = dc->sharedItemsList(1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title, "A");
    EXPECT_EQ(items[1].title, "a");
    EXPECT_EQ(items[2].title, "b");
    EXPECT_TRUE(items[1].selected);
    EXPECT_EQ(items[1].appPath, "/usr/bin/a");
    bridges[0].link.onMonitorsChanged(0);
    bridges[0].link.onInfoChanged(0);
    EXPECT_EQ(heard.got, (std::vector<std::string>{"items", "monitors", "info"}));

    dc->selectMonitor(1);
    EXPECT_EQ(dc->selectedMonitor(), 1);
    dc->selectSingleItem(3);
    ASSERT_NE(fake().last("tkd_dcb_selectSingleItem"), nullptr);
    // heard is a local, so it is taken out before it goes out of scope.
    dc->delListener(&heard);
    dc->destroy();
}

TEST_F(DisplayCapture, DestroyingTheFirstOfThreeMovesTheThirdIntoItsPlace)
{
    auto first = TkdDisplayCapture::create(*ctx);
    auto second = TkdDisplayCapture::create(*ctx);
    auto third = TkdDisplayCapture::create(*ctx);
    Heard heard;
    third->addListener(&heard);
    // The last model fills the freed slot: of 0, 1 and 2 the third becomes 0, while the second
    // stays 1.
    first->destroy();
    EXPECT_TRUE(bridges[0].destroyed);
    EXPECT_EQ(bridges[0].refId, -1);
    EXPECT_EQ(bridges[2].refId, 0) << "the third bridge is told its new index";
    EXPECT_EQ(TkdDisplayCapture::instanceCount(*ctx), 2);
    // Index 0 belonged to the first model; the event now has to reach the listener of the third.
    bridges[2].link.onInfoChanged(0);
    EXPECT_EQ(heard.got, (std::vector<std::string>{"info"}));
    // The third bridge's old index is past the end now that two models remain, so the event is
    // logged and no listener hears it.
    bridges[2].link.onInfoChanged(2);
    EXPECT_EQ(panics(), (std::vector<std::string>{"Bad display capture ref id 2 (have 2)"}));

    // A destroyed model answers its empty results and calls nothing.
    const size_t calls = fake().calls().size();
    EXPECT_EQ(first->monitorsCount(), 0u);
    EXPECT_EQ(first->selectedMonitor(), -1);
    EXPECT_FALSE(first->refreshPreview());
    EXPECT_FALSE(first->requestSharedItems(0, true));
    first->selectMonitor(0);
    // A second destroy does nothing, which the unchanged call count confirms.
    first->destroy();
    EXPECT_EQ(fake().calls().size(), calls);
    third->delListener(&heard);
    second->destroy();
    third->destroy();
    EXPECT_EQ(TkdDisplayCapture::instanceCount(*ctx), 0);
}

TEST_F(DisplayCapture, EachMonitorKeepsTheDisplayInfoLastReportedForIt)
{
    auto dc = TkdDisplayCapture::create(*ctx);
    bridges[0].link.onSharedItemsChanged(0, 1);
    const TKD::DisplayInfo info{dc->sharedItemsList(1)};
    EXPECT_EQ(info.items.size(), 3u);
    // Only monitor 1 was reported; the items are kept by monitor and do not spill over to another.
    EXPECT_TRUE(dc->sharedItemsList(0).empty()) << "another monitor has none";
    dc->destroy();
    EXPECT_TRUE(dc->sharedItemsList(1).empty()) << "a destroyed model answers empty";
}
