// The display-capture service and bridges over a capture front of fakes, with the real capture
// thread: previews per monitor, the items of a select-items bridge, presenting, and a bridge
// removed after the thread stopped.
#include "CaptureFrame.h"
#include "QVCaptureTest/FakeCapture.h"
#include "TKE/Conf/CSMap.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/CallSession.h"
#include "TKE/DisplayCaptureService.h"
#include "TKD/Call/UxCSBridge.h"
#include "TKD/UxDCBridge.h"
#include "TKE/UI/DCBridge.h"
#include "TKE/UITask/UpdateMonitorsList.h"
#include "TKE/UITask/UpdateSharedItemsList.h"
#include "TKD/Handle.h"
#include "TestSupport/WaitFor.h"
#include "tkd_api.h"
#include "UxTestSupport/UxTestApp.h"

#include <gtest/gtest.h>
#include <libyuv/scale_argb.h>

#include <atomic>
#include <deque>
#include <vector>

namespace {

using namespace UxTest;
using QVCaptureTest::FakeWorld;

// Waking does nothing, so posted tasks wait until the test calls runAll(). The test thread thus
// plays the UI thread and decides when updates arrive.
class Queue : public TKE::UIQueue {
protected:
    void wakeUpInit() override {}
    void wakeUp() override {}
    void wakeUpSync() override {}
};

// Records what the base class reports. itemUpdates keeps the monitor indexes in order of arrival,
// so a test can check the sequence as well as the number of updates.
class Bridge : public TKE::UI::DCBridge {
public:
    using DCBridge::DCBridge;
    TKE::UI::Texture::Ptr createTexture() override { return makeRef<TKE::UI::Texture>(); }
    void onMonitorsChanged(uint32_t) override { ++monitorUpdates; }
    void onSharedItemsChanged(uint32_t monitor) override { itemUpdates.push_back(monitor); }
    int monitorUpdates = 0;
    std::vector<uint32_t> itemUpdates;
    std::atomic<int> unregistered{0};

protected:
    // Counts the previews given back, which shows whether destroying one bridge touches the
    // previews of another.
    void unregisterPreview(const TKE::UI::Texture::Ptr&) override { ++unregistered; }
};

// Keeps a reference to the fake world, which therefore has to outlive the service. Here the world
// belongs to the fixture and the service is a local of the test.
class Service : public TKE::DisplayCaptureService {
public:
    explicit Service(FakeWorld& w) : m_world(w) {}
    void onPresentedArea(int32_t x, int32_t y, int32_t width, int32_t height) override { area = {x, y, width, height}; }
    // Stays empty until a first area is reported, which is what the presenting test waits for.
    std::vector<int32_t> area;

protected:
    QVCapture::QVDesktopCaptureThread* createThread() override
    {
        // Only the source of the images is replaced; the frames still arrive on another thread, so
        // tests have to wait for them.
        return QVCapture::QVDesktopCaptureThread::create(nullptr, 5, QVCaptureTest::fakeCapture(m_world));
    }

private:
    FakeWorld& m_world;
};

// Asks for the main configuration's images, as the screen-share stream does.
struct MainListener : QVCapture::QVDesktopCaptureThread::Listener {
    void onCapture(QVCapture::CaptureFrame*, uint32_t) override {}
};

class DisplayCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        // Two monitors side by side: the second starts at x 1920, where the first ends, so a test
        // can tell them apart by x. Bridges address them by index, 0 and 1.
        world.monitors = {QVCaptureTest::monitor(1, 0, 1920), QVCaptureTest::monitor(2, 1920, 1920)};
    }
    // Returns a bridge that has already received its lists. The main thread runs first, as its
    // work puts the updates into the UI queue; with the two calls swapped, the updates would still
    // be waiting on return.
    RefObj::Ptr<Bridge> bridge(bool sis)
    {
        auto b = RefObj::Ptr<Bridge>::adopt(new Bridge(queue, sis));
        b->start();
        app.runMain();
        queue->runAll();
        return b;
    }
    // A preview may not exist yet, or exist without an image. It counts as shown once its texture
    // has received a frame.
    bool previewShown(Bridge& b, uint32_t monitor)
    {
        auto p = b.existingPreview(monitor);
        return p && p.texture->frameCounter() > 0;
    }
    // Members are destroyed in reverse order, so the application is built first and outlives the
    // queue and the world.
    TestApp app;
    TKE::UIQueue::Ptr queue = RefObj::Ptr<TKE::UIQueue>::adopt(new Queue());
    FakeWorld world;
};

TEST_F(DisplayCapture, MonitorBridgesKeepTheirOwnPreviews)
{
    Service service(world);
    service.startCaptureThread();
    auto a = bridge(false), b = bridge(false);
    EXPECT_EQ(a->monitorCount(), 2u);
    EXPECT_EQ(a->monitors()[1].x, 1920);
    EXPECT_EQ(a->monitors()[1].width, 1920);
    // Frames come from the capture thread at their own pace, so the test polls until both bridges
    // have a frame for both monitors.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return previewShown(*a, 0) && previewShown(*a, 1) && previewShown(*b, 0) && previewShown(*b, 1);
    }));
    // A quarter of the 16 x 8 frames.
    auto p = a->existingPreview(0);
    {
        // The capture thread can write the next frame meanwhile, so the size is read under the
        // image's lock. The block releases it before the bridges are destroyed.
        std::lock_guard<std::mutex> guard(p.texture->argbImage->mutex);
        EXPECT_EQ(p.texture->argbImage->width, 4u);
        EXPECT_EQ(p.texture->argbImage->height, 2u);
    }
    b->destroy();
    // Removal is completed by work on the main thread, so the counters are read after it. Bridge b
    // gives back its two previews, and the service keeps one bridge, a.
    app.runMain();
    EXPECT_EQ(b->unregistered.load(), 2);
    EXPECT_EQ(a->unregistered.load(), 0);
    EXPECT_EQ(service.bridgeCount(), 1u);
    a->destroy();
    app.runMain();
    service.stopCaptureThread();
}

// Covers a bridge that outlives the thread it was registered with. The destructor's log line
// serves as the counter: one at the stop, and still one after the bridge is destroyed under a new
// thread.
TEST_F(DisplayCapture, ABridgeRemovedAfterTheThreadStoppedIsForgotten)
{
    LogCapture::get().clear();
    Service service(world);
    service.startCaptureThread();
    auto a = bridge(false);
    ASSERT_TRUE(TestSupport::waitFor([&] { return previewShown(*a, 0); }));
    service.stopCaptureThread();
    EXPECT_EQ(LogCapture::get().countContaining("::~DCTListener()"), 1u);
    // A new thread must not be handed the listener that deleted itself.
    service.startCaptureThread();
    a->destroy();
    app.runMain();
    std::atomic<bool> drained{false};
    // A marker posted after the removal: once it has run, the new thread has worked through what
    // was queued before it, and a second deletion would be in the log. The flag is a local, so the
    // wait also keeps it alive for the task.
    service.captureThread()->post([&] { drained = true; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return drained.load(); }));
    service.stopCaptureThread();
    EXPECT_EQ(LogCapture::get().countContaining("::~DCTListener()"), 1u);
    EXPECT_EQ(service.bridgeCount(), 0u);
}

TEST_F(DisplayCapture, SelectItemsBridgeGetsItemsPerMonitorAndPresents)
{
    Service service(world);
    service.startCaptureThread();
    auto b = bridge(true);
    EXPECT_EQ(b->monitorUpdates, 1);
    // One update per monitor, in index order.
    EXPECT_EQ(b->itemUpdates, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(b->selectedMonitor(), -1);
    // No selected monitor: nothing is presented.
    std::atomic<int> started{0};
    service.startPresenting([&] { ++started; }, b.get());
    EXPECT_FALSE(service.isPresenting());
    b->selectMonitor(1);
    ASSERT_TRUE(TestSupport::waitFor([&] { return previewShown(*b, 1); }));
    // A select-items bridge makes a preview for the selected monitor, so index 0 has none, unlike
    // the plain bridges above, which show both.
    EXPECT_FALSE(b->existingPreview(0));

    MainListener main;
    QVCapture::QVDesktopCaptureThread::addListener(service.captureThread(), &main);
    service.startPresenting(nullptr, b.get());
    EXPECT_TRUE(service.isPresenting());
    EXPECT_TRUE(service.isSISMode());
    EXPECT_EQ(service.captureThread()->capture()->mainConfig()->monitorIndex(), 1);
    // The area is reported through main-thread work, so the wait has to run that work itself;
    // merely sleeping would time out.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        app.runMain();
        return !service.area.empty();
    }));
    // The whole fake frame of 16 x 8 from the origin.
    EXPECT_EQ(service.area, (std::vector<int32_t>{0, 0, 16, 8}));
    // A second start replaces the presenter; stop ends presenting.
    service.startPresenting(nullptr, b.get());
    service.stopPresenting();
    EXPECT_FALSE(service.isPresenting());
    // The listener is a local variable, so the thread must let go of it before the test returns.
    QVCapture::QVDesktopCaptureThread::removeListener(service.captureThread(), &main);
    b->destroy();
    app.runMain();
    service.stopCaptureThread();
}

TEST_F(DisplayCapture, ListTasksUpdateALiveBridgeOnItsUIThread)
{
    using TKE::UITask::UpdateMonitorsList;
    using TKE::UITask::UpdateSharedItemsList;
    using Monitor = TKE::UI::DCBridge::Monitor;
    using Item = TKE::UI::DCBridge::SharedItem;
    // This bridge is not started and has no service, so the posted tasks are the sole source of
    // its lists and both counters begin at zero.
    auto b = RefObj::Ptr<Bridge>::adopt(new Bridge(queue, true));
    UpdateMonitorsList::post(UpdateMonitorsList::Ptr::adopt(new UpdateMonitorsList({Monitor{"A", 0, 0, 1920, 1080}},
                                                                                   b.get())));
    EXPECT_EQ(b->monitorUpdates, 0) << "the task waits for the UI thread";
    queue->runAll();
    EXPECT_EQ(b->monitorUpdates, 1);
    EXPECT_EQ(b->monitorCount(), 1u);

    const Item chosen{"Editor", "/usr/bin/editor", 11, true}, other{"Viewer", "/usr/bin/viewer", 12, false};
    struct Case {
        const char* name;
        std::vector<Item> items;
        bool updateSelection;
        // Monitor indexes, with -1 for no selected monitor.
        int32_t selectedBefore, selectedAfter;
    };
    const Case cases[] = {
        {"a selected item selects its monitor", {other, chosen}, true, -1, 2},
        {"no selected item clears the selection", {other}, true, 2, -1},
        {"without the flag the selection stays", {other}, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the starting point for each case, so a case does not depend on what the one before
        // it left.
        b->selectMonitor(c.selectedBefore);
        // The items go to index 2 although the bridge lists one monitor: an item list is stored
        // under its index without a matching monitor entry.
        UpdateSharedItemsList::post(UpdateSharedItemsList::Ptr::adopt(new UpdateSharedItemsList(c.items, b.get(), 2,
                                                                                                c.updateSelection)));
        queue->runAll();
        EXPECT_EQ(b->selectedMonitor(), c.selectedAfter);
        EXPECT_EQ(b->sharedItemsCount(2), c.items.size());
        EXPECT_EQ(b->itemUpdates.back(), 2u);
    }

    // Tasks still queued when the bridge is destroyed leave it alone.
    UpdateMonitorsList::post(UpdateMonitorsList::Ptr::adopt(new UpdateMonitorsList({}, b.get())));
    // Both waiting tasks carry empty lists. Had they been applied, the monitor count would be 0
    // instead of 1 and there would be a fourth item update after the three cases.
    UpdateSharedItemsList::post(UpdateSharedItemsList::Ptr::adopt(new UpdateSharedItemsList({}, b.get(), 0, true)));
    b->selectMonitor(1);
    b->destroy();
    app.runMain();
    queue->runAll();
    EXPECT_EQ(b->monitorUpdates, 1);
    EXPECT_EQ(b->itemUpdates.size(), 3u);
    EXPECT_EQ(b->selectedMonitor(), 1);
    EXPECT_EQ(b->monitorCount(), 1u);
}

// Reduces a monitor's items to title and selection, so one comparison covers their number, order
// and state.
std::vector<std::pair<std::string, bool>> items(const Bridge& b, uint32_t monitor)
{
    std::vector<std::pair<std::string, bool>> out;
    for (uint32_t i = 0; i < b.sharedItemsCount(monitor); ++i) {
        const auto item = b.sharedItem(monitor, i);
        out.emplace_back(item.title, item.selected);
    }
    return out;
}

TEST_F(DisplayCapture, ChoicesOfASelectItemsBridge)
{
    // The windows starting at x 10 and 600 lie on the first monitor, which spans 0 to 1920; the
    // one at 2000 lies on the second. That is why monitor 0 lists two items and monitor 1 lists
    // one.
    world.windows = {{11, 100, "Editor", "/usr/bin/editor", 10, 10, 500, 400},
                     {12, 100, "Editor 2", "/usr/bin/editor", 600, 10, 900, 400},
                     {13, 200, "Viewer", "/usr/bin/viewer", 2000, 10, 2500, 400}};
    Service service(world);
    service.startCaptureThread();
    auto b = bridge(true);
    using Items = std::vector<std::pair<std::string, bool>>;
    // The bridge's configuration starts as a copy of the capture's, which shares everything.
    EXPECT_EQ(items(*b, 0), (Items{{"Editor", true}, {"Editor 2", true}}));
    EXPECT_EQ(items(*b, 1), (Items{{"Viewer", true}}));
    EXPECT_EQ(b->sharedItem(0, 2).id, 0u) << "past the end: an all-zero record";
    // Choices name an item by id and not by its place in a list, so the ids are kept for the steps
    // below.
    const uint32_t editor = b->sharedItem(0, 0).id, viewer = b->sharedItem(1, 0).id;
    // A choice shows in the bridge only after a new list was requested and delivered through the
    // UI queue. With update set, the delivery also sets the selected monitor from the items.
    auto refresh = [&](int32_t monitor, bool update) {
        service.requestSharedItems(monitor, update, b.get());
        queue->runAll();
    };
    service.selectSingleItem(editor, b.get());
    refresh(0, true);
    EXPECT_EQ(items(*b, 0), (Items{{"Editor", true}, {"Editor 2", false}}));
    EXPECT_EQ(b->selectedMonitor(), 0);
    // The editor was the single selected item, so toggling it leaves nothing selected on monitor 0
    // and the selected monitor becomes -1.
    service.toggleItem(editor, b.get());
    refresh(0, true);
    EXPECT_EQ(items(*b, 0), (Items{{"Editor", false}, {"Editor 2", false}}));
    EXPECT_EQ(b->selectedMonitor(), -1) << "no selected item on the monitor";
    service.toggleItem(editor, b.get());
    service.toggleItem(editor, b.get());
    refresh(0, false);
    EXPECT_EQ(items(*b, 0), (Items{{"Editor", false}, {"Editor 2", false}})) << "twice: as before";
    service.selectAllItemsOnMonitor(0, b.get());
    refresh(0, false);
    EXPECT_EQ(items(*b, 0), (Items{{"Editor", true}, {"Editor 2", true}}));
    service.selectSingleItem(viewer, b.get());
    refresh(0, false);
    // Choosing the viewer also clears the items of monitor 0. Each list covers one monitor, so
    // both are requested, and the flag goes with monitor 1, which then becomes the selected one.
    refresh(1, true);
    EXPECT_EQ(items(*b, 0), (Items{{"Editor", false}, {"Editor 2", false}}));
    EXPECT_EQ(items(*b, 1), (Items{{"Viewer", true}}));
    EXPECT_EQ(b->selectedMonitor(), 1);
    // The setting is given to the service and to the bridge separately, before the presentation
    // whose choices the second bridge takes over.
    service.setSelectNewWindows(true, b.get());
    b->setSelectNewWindowsFlag(true);

    // A second select-items bridge during the presentation starts with its choice.
    service.startPresenting(nullptr, b.get());
    auto second = bridge(true);
    EXPECT_EQ(second->selectedMonitor(), 1);
    EXPECT_TRUE(second->selectNewWindows());
    EXPECT_EQ(items(*second, 1), (Items{{"Viewer", true}}));
    EXPECT_EQ(second->itemUpdates, (std::vector<uint32_t>{0, 1}));
    service.selectSingleItem(0, b.get());
    refresh(1, false);
    EXPECT_EQ(items(*b, 1), (Items{{"Viewer", false}})) << "id 0 deselects everything";
    service.stopPresenting();
    second->destroy();
    b->destroy();
    app.runMain();
    service.stopCaptureThread();
}

// The link takes plain function pointers, which cannot capture, so the calls are gathered here.
// Tests that use the list clear it first.
std::vector<std::string> g_calls;
void onInfo(int32_t index)
{
    g_calls.push_back("info " + std::to_string(index));
}
void onMonitors(int32_t index)
{
    g_calls.push_back("monitors " + std::to_string(index));
}
// The first number is the index the UI gave its bridge, the second the monitor: "items 7 1" is
// monitor 1 of bridge 7.
void onItems(int32_t index, int32_t monitor)
{
    g_calls.push_back("items " + std::to_string(index) + " " + std::to_string(monitor));
}

TEST_F(DisplayCapture, TheInterfacesBridgeReportsToItsLinkAndRegistersPreviews)
{
    g_calls.clear();
    auto window = makeRef<TestWindow>();
    window->init();
    Service service(world);
    service.startCaptureThread();
    TKD::UxDCBridge::Link link;
    link.index = 7;
    link.onMonitorsChanged = onMonitors;
    link.onSharedItemsChanged = onItems;
    auto b = RefObj::Ptr<TKD::UxDCBridge>::adopt(new TKD::UxDCBridge(queue, window->id(), link, true));
    b->start();
    app.runMain();
    queue->runAll();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"monitors 7", "items 7 0", "items 7 1"}));
    b->setRefId(9);
    b->onInfoChanged(); // no callback given
    EXPECT_EQ(b->monitorInfo(1).x, 1920);
    // An existing monitor without a title has an empty name, while an index past the end has a
    // null one, so a caller can tell the two apart.
    EXPECT_EQ(*b->monitorInfo(1).name, "");
    EXPECT_EQ(b->monitorInfo(2).name, nullptr) << "past the end";

    b->selectMonitor(0);
    ASSERT_TRUE(TestSupport::waitFor([&] {
        auto p = b->existingPreview(0);
        return p && p.texture->frameCounter() > 0;
    }));
    EXPECT_FALSE(b->refreshPreview()) << "registration is on its way to the main thread";
    app.runMain();
    // A refresh reports a change once. It is false while the registration waits, true when the
    // main thread has run and texture id 100 is there, and false again on the next call.
    EXPECT_TRUE(b->refreshPreview()) << "the first frame gave the preview its id";
    EXPECT_EQ(b->monitorInfo(0).textureId, 100);
    EXPECT_FALSE(b->refreshPreview());
    b->destroy();
    app.runMain();
    // The test still holds a reference to the bridge, so the preview can be inspected after
    // destroy(); its texture was unregistered exactly once.
    EXPECT_EQ(static_cast<TestTexture*>(b->existingPreview(0).texture.get())->unregisters.load(), 1);
    service.stopCaptureThread();
    window->destroy();
    app.runMain();
}

// Copies the bytes by length, so records can be compared by content; a null pointer with length 0
// reads as empty.
std::string text(tkd_EString v)
{
    return std::string(v.ptr ? v.ptr : "", v.len > 0 ? static_cast<size_t>(v.len) : 0);
}

// One bridge through its C handle: the link hears the lists under the index the UI set, records
// come from the lists, choices reach the service, and a monitors update still pending when the
// bridge is destroyed no longer calls the UI.
TEST_F(DisplayCapture, TheExportsDriveABridgeThroughItsHandle)
{
    g_calls.clear();
    world.windows = {{11, 100, "Editor", "/usr/bin/editor", 10, 10, 500, 400},
                     {13, 200, "Viewer", "/usr/bin/viewer", 2000, 10, 2500, 400}};
    auto window = makeRef<TestWindow>();
    window->init();
    Service service(world);
    service.startCaptureThread();
    // The leading 5 is the index passed back in the callbacks. It is also the initial refId, and
    // changing that to 8 makes later calls report 8.
    const tkd_dcb_UxLink link{5, onInfo, onMonitors, onItems};
    tkd_dcb* h = tkd_dcb_create(TKD::handleOf<tkd_queue>(queue.get()), window->id(), &link, 1);
    ASSERT_NE(h, nullptr);
    app.runMain();
    queue->runAll();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"monitors 5", "items 5 0", "items 5 1"}));
    EXPECT_EQ(tkd_dcb_refId(h), 5);
    tkd_dcb_setRefId(h, 8);
    EXPECT_EQ(tkd_dcb_refId(h), 8);

    ASSERT_EQ(tkd_dcb_monitorsCount(h), 2u);
    const tkd_dcb_MonitorInfo second = tkd_dcb_monitorInfo(h, 1);
    EXPECT_EQ(second.x, 1920);
    EXPECT_EQ(second.width, 1920u);
    EXPECT_EQ(second.textureId, 0) << "no preview reported yet";
    EXPECT_EQ(tkd_dcb_monitorInfo(h, 2).width, 0u) << "past the end";
    ASSERT_EQ(tkd_dcb_sharedItemsCount(h, 0), 1u);
    EXPECT_EQ(tkd_dcb_sharedItemsCount(h, 7), 0u);
    const tkd_dcb_SharedItemInfo editor = tkd_dcb_sharedItem(h, 0, 0);
    EXPECT_EQ(text(editor.name), "Editor");
    EXPECT_EQ(text(editor.iconSource), "/usr/bin/editor");
    EXPECT_NE(editor.itemId, 0u);
    EXPECT_EQ(editor.selected, 1);
    const tkd_dcb_SharedItemInfo past = tkd_dcb_sharedItem(h, 0, 1);
    EXPECT_EQ(past.name.ptr, nullptr);
    EXPECT_EQ(past.itemId, 0u);

    // The first runMain() brings a choice made just before to the service, the second handles the
    // request, and runAll() delivers the new list to the bridge. A non-zero last argument also
    // updates the selected monitor.
    auto refresh = [&](uint32_t monitor, int32_t again) {
        app.runMain();
        tkd_dcb_requestSharedItems(h, monitor, again);
        app.runMain();
        queue->runAll();
    };
    tkd_dcb_togleSharedItem(h, editor.itemId);
    refresh(0, 1);
    EXPECT_EQ(tkd_dcb_sharedItem(h, 0, 0).selected, 0);
    EXPECT_EQ(tkd_dcb_selectedMonitorIndex(h), -1) << "nothing selected on monitor 0";
    tkd_dcb_selectSingleItem(h, editor.itemId);
    refresh(0, 1);
    // The second list is fetched without updating the selection, so monitor 0 stays selected while
    // the items of monitor 1 are renewed.
    refresh(1, 0);
    EXPECT_EQ(tkd_dcb_sharedItem(h, 0, 0).selected, 1);
    EXPECT_EQ(tkd_dcb_sharedItem(h, 1, 0).selected, 0) << "a single item deselects the others";
    EXPECT_EQ(tkd_dcb_selectedMonitorIndex(h), 0);
    tkd_dcb_selectAllitemsOnMonitor(h, 1);
    refresh(1, 0);
    EXPECT_EQ(tkd_dcb_sharedItem(h, 1, 0).selected, 1);
    tkd_dcb_selectMonitor(h, 1);
    EXPECT_EQ(tkd_dcb_selectedMonitorIndex(h), 1);
    tkd_dcb_setSelectNewWindows(h, 1);
    EXPECT_EQ(tkd_dcb_isSelectNewWindows(h), 1);
    app.runMain();

    // This call takes no handle: it tells about the current presentation. It is 0 here although
    // the bridge selects items, as nothing is being presented yet.
    EXPECT_EQ(tkd_dcb_isSISMode(), 0);
    service.startPresenting(nullptr, TKD::objectOrNull<TKD::UxDCBridge>(h));
    EXPECT_EQ(tkd_dcb_isSISMode(), 1) << "presenting from a select-items bridge";
    service.stopPresenting();

    g_calls.clear();
    tkd_dcb_requestMonitors(h);
    app.runMain();
    queue->runAll();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"monitors 8"}));
    g_calls.clear();
    tkd_dcb_requestMonitors(h);
    app.runMain();
    // The order matters: runMain() has put the update into the UI queue, the bridge is destroyed,
    // and only then does runAll() reach that update.
    tkd_dcb_destroy(h);
    queue->runAll();
    app.runMain();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(service.bridgeCount(), 0u);
    service.stopCaptureThread();
    window->destroy();
    app.runMain();
}

// The share chooser's pick through the exports: the service presents the chooser's monitor on
// the main thread, then the call's session starts sharing on the engine thread.
TEST_F(DisplayCapture, APickOfTheChooserPresentsItsMonitorAndStartsTheCallsScreenSharing)
{
    LogCapture::get().clear(); // the capture attaches on first use: before the lines it looks for
    std::deque<TKE::Conf::CallEnv::Task> engine;
    TKE::Conf::CallEnv& env = TKE::Conf::CallEnv::get();
    // The environment is shared and now holds a function that refers to the local deque, so it has
    // to be reset before this test returns.
    env.postToEngine = [&](TKE::Conf::CallEnv::Task t) { engine.push_back(std::move(t)); };
    env.voipStarted = [] { return false; };
    // Runs engine tasks and UI tasks in turn, since either may queue work for the other. It ends
    // when the engine queue is still empty after the UI queue was run.
    auto run = [&] {
        do {
            while (!engine.empty()) {
                // The task is moved out and removed before it is called, because it may append to
                // the same deque.
                auto t = std::move(engine.front());
                engine.pop_front();
                t();
            }
            queue->runAll();
        } while (!engine.empty());
    };
    auto window = makeRef<TestWindow>();
    window->init();
    Service service(world);
    service.startCaptureThread();
    tkd_dcb* chooser = tkd_dcb_create(TKD::handleOf<tkd_queue>(queue.get()), window->id(), nullptr, 0);
    app.runMain();
    queue->runAll();
    tkd_csl* list = tkd_csl_create(TKD::handleOf<tkd_queue>(queue.get()));
    tkd_cpi* from = tkd_cpi_create();
    tkd_cpi* to = tkd_cpi_create();
    tkd_cpi_setUID(to, 7);
    tkd_csb* call = tkd_csl_start(list, from, to, 0, 0, 1, 0);
    // The peer records are needed for the start alone and can be destroyed before the engine has
    // run its tasks.
    tkd_cpi_destroy(from);
    tkd_cpi_destroy(to);
    ASSERT_NE(call, nullptr);
    run();
    constexpr uint32_t kSharingScreen = 0x20;
    // Other bits may be set in the flags, so the one for sharing is masked out.
    EXPECT_FALSE(tkd_csb_sessionState(call).sessionFlags & kSharingScreen);

    // Without a chooser nothing starts.
    tkd_csb_startScreenSharing(call, nullptr);
    // Both threads are run so that a start from the null chooser would have had its chance to
    // show.
    app.runMain();
    run();
    EXPECT_FALSE(service.isPresenting());
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "unable start screensharing for NULL session"));

    tkd_dcb_selectMonitor(chooser, 1);
    tkd_csb_startScreenSharing(call, chooser);
    EXPECT_FALSE(service.isPresenting()) << "the service presents on the main thread";
    // Starting has two stages: the main thread makes the service present monitor 1, then the
    // engine tasks in run() set the session's sharing flag.
    app.runMain();
    EXPECT_TRUE(service.isPresenting());
    EXPECT_EQ(service.captureThread()->capture()->mainConfig()->monitorIndex(), 1);
    run();
    EXPECT_TRUE(tkd_csb_sessionState(call).sessionFlags & kSharingScreen);

    tkd_csb_stopScreenShaering(call);
    // Stopping goes the other way round: the engine tasks run first, then the main thread ends the
    // presentation.
    run();
    app.runMain();
    EXPECT_FALSE(tkd_csb_sessionState(call).sessionFlags & kSharingScreen);
    EXPECT_FALSE(service.isPresenting());

    // The call bridge's own operation with the display-capture bridge: the same road.
    TKE::Conf::CSBridge& callBridge = *TKD::objectOrNull<TKD::Call::UxCSBridge>(call);
    callBridge.startScreenSharing(TKD::objectOrNull<TKD::UxDCBridge>(chooser));
    EXPECT_FALSE(service.isPresenting()) << "the service presents on the main thread";
    app.runMain();
    EXPECT_TRUE(service.isPresenting());
    run();
    EXPECT_TRUE(tkd_csb_sessionState(call).sessionFlags & kSharingScreen);
    tkd_csb_stopScreenShaering(call);
    run();
    app.runMain();
    EXPECT_FALSE(service.isPresenting());

    // A session that ends before the main thread presents: nothing is presented.
    tkd_csb_startScreenSharing(call, chooser);
    TKE::Conf::CallSession* session = TKE::Conf::CSMap::find(tkd_csb_sessionId(call));
    ASSERT_NE(session, nullptr);
    // The session ends between the request and the main thread's turn, so the waiting request
    // finds it finished. Both threads are run once more below to catch a late start.
    session->finish();
    app.runMain();
    EXPECT_FALSE(service.isPresenting());
    run();
    app.runMain();
    EXPECT_FALSE(service.isPresenting());
    tkd_csb_destroy(call);
    tkd_csl_destroy(list);
    tkd_dcb_destroy(chooser);
    // Destroying the call, the list and the chooser leaves work for the engine, the UI and the
    // main thread, which is run before the capture thread is stopped.
    run();
    app.runMain();
    service.stopCaptureThread();
    window->destroy();
    app.runMain();
    TKE::Conf::CSMap::clear();
    run();
    // Comes last, since the run() after clearing the session map still works on tasks posted
    // through the environment.
    TKE::Conf::CallEnv::reset();
}

// A monitor's preview is libyuv's bilinear quarter of the grab; an opaque grab's padding bytes
// become opaque alpha.
TEST(DisplayCapturePreview, AQuarterOfTheGrabFilteredBilinearly)
{
    // Each row has 8 bytes of padding: the stride is 40 * 4 + 8 = 168, so code that took rows to
    // be 160 bytes apart would read skewed pixels. The preview is 10 x 6.
    const uint32_t w = 40, h = 24, stride = w * 4 + 8, pw = w / 4, ph = h / 4;
    std::vector<uint8_t> grab(size_t(stride) * h);
    uint32_t seed = 7;
    for (uint8_t& b : grab) {
        // A fixed seed gives the same bytes on every run. The unsigned arithmetic wraps by
        // definition, and the byte is taken from the middle bits.
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    // Packed without padding: 10 * 4 * 6 = 240 bytes.
    std::vector<uint8_t> expected(size_t(pw) * 4 * ph);
    ASSERT_EQ(libyuv::ARGBScale(grab.data(), int(stride), int(w), int(h), expected.data(), int(pw * 4), int(pw),
                                int(ph), libyuv::kFilterBilinear),
              0);
    for (bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "with alpha");
        // A fresh preview for each pass, so the frame counter is 1 both times.
        TKE::UI::DCBridge::Preview preview;
        preview.texture = makeRef<TKE::UI::Texture>();
        QVCapture::CaptureFrame frame;
        // The frame points into the grab and does not copy it, so the vector has to outlive its
        // use.
        frame.pixels = grab.data();
        frame.width = w;
        frame.height = h;
        frame.stride = stride;
        frame.opaque = opaque;
        ASSERT_TRUE(preview.scaleFrom(frame));
        EXPECT_EQ(preview.texture->frameCounter(), 1u);
        const TKE::UI::ARGBImage& out = *preview.texture->argbImage;
        ASSERT_EQ(out.width, pw);
        ASSERT_EQ(out.height, ph);
        // The comparison below reads the image as one run of 240 bytes, which holds only if its
        // rows have no padding.
        ASSERT_EQ(out.stride, pw * 4);
        // A copy, because the opaque pass overwrites the alpha bytes at 3, 7, 11 and so on up to
        // 239.
        std::vector<uint8_t> want = expected;
        if (opaque)
            for (size_t a = 3; a < want.size(); a += 4) want[a] = 0xFF;
        EXPECT_EQ(std::vector<uint8_t>(out.data, out.data + want.size()), want);
    }
}

} // namespace
