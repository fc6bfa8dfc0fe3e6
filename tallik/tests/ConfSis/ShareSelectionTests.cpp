// The share selection over fake display-capture bridges that keep the native selection rule: a
// request for a monitor's windows with selection update makes it the selected monitor only while
// one of its windows is selected.
#include "TKD/TkdCallSessionImpl.h"
#include "TKDFake/CallBridgeFake.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Conf/Sis/SISAppsView.h"
#include "Tallik/Conf/Sis/SISPanel.h"
#include "Tallik/Conf/Sis/SISPanelsView.h"
#include "Tallik/Conf/Sis/SISPreview.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "UiSupport/NestedEffects.h"
#include "UiSupport/UiFixture.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <deque>
#include <map>
#include <utility>

using namespace Tallik::Conf::Sis;

namespace {

// A window the fake can share. Its id has to be unique across all monitors, because find() stops
// at the first match and the toggle and single-select calls name a window by id alone.
struct Item {
    std::string title;
    uint32_t id;
    bool selected = false;
};

// One display capture as the native side would hold it. selected is the native index of the
// selected monitor, -1 for none, and is stored apart from the windows' own marks; a
// requestSharedItems call with update brings the two in line. The default monitors stand in
// reverse of their native order: index 0 has its left edge at 1920 and index 1 at 0, so an order
// by position and an order by index give different results.
struct Bridge {
    tkd_dcb_UxLink link{};
    int32_t refId = 0;
    int32_t selected = -1;
    bool newWindows = false;
    std::vector<tkd_dcb_MonitorInfo> monitors{{1920, 0, 1280, 1024, 7, {}}, {0, 0, 1920, 1080, 8, {}}};
    std::map<uint32_t, std::vector<Item>> items{{0, {{"Editor", 11}, {"Browser", 12}}}, {1, {{"Terminal", 21}}}};
    // The bridge's own address serves as the opaque handle and of() casts it back, so a Bridge
    // must not move while a view holds its handle.
    tkd_dcb* handle() { return reinterpret_cast<tkd_dcb*>(this); }
    // Drops the marks of the windows on all monitors but leaves selected as it is; a caller that
    // ends the whole selection sets that as well.
    void clear()
    {
        for (auto& [m, list] : items)
            for (Item& i : list) i.selected = false;
    }
    // Returns null for an unknown id and writes monitor only on a hit. The pointer leads into a
    // monitor's list, so adding a window to that list can leave it dangling.
    Item* find(uint32_t id, uint32_t* monitor = nullptr)
    {
        for (auto& [m, list] : items)
            for (Item& i : list)
                if (i.id == id) {
                    if (monitor) *monitor = m;
                    return &i;
                }
        return nullptr;
    }
};

// Counts the paint events of the widgets it filters.
struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++count;
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

// Puts handlers that work on bridges in place of the native display-capture calls. A test drives a
// view through its methods, mouse events or the fake clock, then reads the outcome from the
// Bridge, the log or the recorded calls. bridges[0] belongs to the first view a test builds. A
// handler that a test installs later takes the place of the one set here.
class ShareSelection : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        world = std::make_unique<TKDFake::CallBridge::CallWorld>();
        // The link is copied because its callback is used after this call has returned. Its index
        // becomes the reference id that onSharedItemsChanged hands back, unless tkd_dcb_setRefId
        // changes it first.
        TKD_FAKE_ON(tkd_dcb_create, [this](tkd_queue*, uint32_t, const tkd_dcb_UxLink* link, int32_t) {
            Bridge& b = bridges.emplace_back();
            b.link = *link;
            b.refId = int32_t(link->index);
            return b.handle();
        });
        TKD_FAKE_ON(tkd_dcb_monitorsCount, [this](tkd_dcb* h) { return uint32_t(of(h).monitors.size()); });
        // at() throws for an index past the end instead of reading beyond the list.
        TKD_FAKE_ON(tkd_dcb_monitorInfo, [this](tkd_dcb* h, uint32_t i) { return of(h).monitors.at(i); });
        // Indexing the map makes an empty list for a monitor that has none yet, so a monitor just
        // added counts 0 windows.
        TKD_FAKE_ON(tkd_dcb_sharedItemsCount,
                    [this](tkd_dcb* h, uint32_t m) { return uint32_t(of(h).items[m].size()); });
        // The icon source is made from the title: "Editor" gives /usr/bin/Editor, the path the
        // icon test expects its loader to be created with.
        TKD_FAKE_ON(tkd_dcb_sharedItem, [this](tkd_dcb* h, uint32_t m, uint32_t i) {
            const Item& item = of(h).items[m].at(i);
            tkd_dcb_SharedItemInfo info{};
            info.name = texts.view(item.title);
            info.iconSource = texts.view("/usr/bin/" + item.title);
            info.itemId = item.id;
            info.selected = item.selected;
            return info;
        });
        TKD_FAKE_ON(tkd_dcb_refId, [this](tkd_dcb* h) { return of(h).refId; });
        TKD_FAKE_ON(tkd_dcb_setRefId, [this](tkd_dcb* h, int32_t id) { of(h).refId = id; });
        TKD_FAKE_ON(tkd_dcb_selectedMonitorIndex, [this](tkd_dcb* h) { return of(h).selected; });
        // Choosing a monitor leaves the windows' marks alone; a negative index ends the selection
        // and clears them too.
        TKD_FAKE_ON(tkd_dcb_selectMonitor, [this](tkd_dcb* h, int32_t m) {
            Bridge& b = of(h);
            b.selected = m;
            if (m < 0) b.clear();
        });
        // Flips the one window and leaves the selected monitor as it was until a request with
        // update works it out again. An unknown id changes nothing.
        TKD_FAKE_ON(tkd_dcb_togleSharedItem, [this](tkd_dcb* h, uint32_t id) {
            if (Item* i = of(h).find(id)) i->selected = !i->selected;
        });
        // The marks on all monitors go before the one window is marked, so the selection moves
        // between monitors instead of spanning them. After an unknown id nothing is selected.
        TKD_FAKE_ON(tkd_dcb_selectSingleItem, [this](tkd_dcb* h, uint32_t id) {
            of(h).clear();
            if (Item* i = of(h).find(id)) i->selected = true;
        });
        TKD_FAKE_ON(tkd_dcb_selectAllitemsOnMonitor, [this](tkd_dcb* h, int32_t m) {
            Bridge& b = of(h);
            b.clear();
            for (Item& i : b.items[uint32_t(m)]) i.selected = true;
        });
        // With update set, selected is worked out from the asked monitor alone. If Editor (11) is
        // marked, a request for monitor 0 gives 0, but the same request for monitor 1 finds no
        // marked window there and gives -1, although 11 is still marked. The order in which a view
        // asks therefore decides what stays selected. The answer is delivered inside this call,
        // before it returns.
        TKD_FAKE_ON(tkd_dcb_requestSharedItems, [this](tkd_dcb* h, uint32_t m, int32_t update) {
            Bridge& b = of(h);
            if (update) {
                bool any = false;
                for (const Item& i : b.items[m]) any = any || i.selected;
                b.selected = any ? int32_t(m) : -1;
            }
            b.link.onSharedItemsChanged(b.refId, int32_t(m));
        });
        TKD_FAKE_ON(tkd_dcb_isSelectNewWindows, [this](tkd_dcb* h) { return int32_t(of(h).newWindows); });
        TKD_FAKE_ON(tkd_dcb_setSelectNewWindows, [this](tkd_dcb* h, int32_t on) { of(h).newWindows = on != 0; });
    }
    void TearDown() override
    {
        // The reverse of SetUp: the world was made after the base fixture was set up, so it goes
        // first.
        world.reset();
        UiFixture::TearDown();
    }
    Bridge& of(tkd_dcb* h) { return *reinterpret_cast<Bridge*>(h); }
    // The flags are written into the world's call before the session wraps it, so a view built on
    // the session finds them set from the start.
    std::shared_ptr<TKD::TkdCallSessionImpl> call(uint32_t sessionFlags = 0)
    {
        TKDFake::CallBridge::FakeCall& c = world->make(7, 70, 0x20);
        c.state.sessionFlags = sessionFlags;
        return TKD::TkdCallSessionImpl::fromPtr(ctx(), c.handle());
    }
    // The count runs from the start of the record and is compared with plain numbers, so the
    // record has to be empty when a test begins.
    size_t shares() { return TKDFake::Core::instance().count("tkd_csb_startScreenSharing"); }
    // The call's own line of the last share, "Start screensharing (<selected monitor>) for call ...".
    std::string shareLine() const
    {
        // Each match overwrites the one before, and the result stays empty when nothing was
        // shared. The log level goes in front, as in "event Start screensharing (1) for call 0x";
        // callers compare just that beginning, since the address after it varies.
        std::string last;
        for (const TKDFake::LogLine& l : TKDFake::Core::instance().logs())
            if (l.text.rfind("Start screensharing", 0) == 0) last = l.level + " " + l.text;
        return last;
    }
    static void turn()
    {
        // processEvents() called outside a running event loop does not carry out deleteLater(), so
        // the deferred deletions are sent by hand first. Without this a replaced widget would live
        // on, and the QPointer checks could not tell a kept widget from a rebuilt one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The applications page of session shown at 720 x 480, its first windows answer in.
    std::unique_ptr<SISAppsView> appsWithItems(const std::shared_ptr<TKD::TkdCallSessionImpl>& session)
    {
        auto view = std::make_unique<SISAppsView>(ctx(), session, [] {});
        view->resize(720, 480);
        view->show();
        // Moving the fake clock runs the items timer without waiting. The fake bridge answers
        // within the request, so the windows are known when advance() returns, and turn() carries
        // out what the view has left to the event loop.
        clock().advance(SISAppsView::kItemsMs);
        turn();
        return view;
    }

    // The panels page of session shown at 600 x 170, counting its closings in closed; the preview
    // reports a change when newPicture is set.
    std::unique_ptr<SISPanelsView> panelsWithPictures(const std::shared_ptr<TKD::TkdCallSessionImpl>& session,
                                                      int& closed, bool& newPicture)
    {
        // exchange() hands out the flag and clears it, so setting newPicture once reports one
        // change. The handler goes in before the view is built because the first build already
        // refreshes the previews. closed and newPicture are held by reference and must outlive the
        // view.
        TKD_FAKE_ON(tkd_dcb_refreshPreview,
                    [&newPicture](tkd_dcb*) { return int32_t(std::exchange(newPicture, false)); });
        auto view =
            std::make_unique<SISPanelsView>(ctx(), session, SISPanelsView::Actions{[&closed] { ++closed; }, [] {}});
        onWhite(*view);
        view->resize(600, 170);
        view->show();
        turn();
        return view;
    }
    // Finds a panel by label, since its position follows the monitors' left edges and not their
    // native index. Returns null when no panel has the label.
    static SISPanel* panelOf(QWidget& view, const QString& label)
    {
        for (SISPanel* p : Tallik::Widgets::childrenOf<SISPanel>(&view, "sis.panel"))
            if (p->label() == label) return p;
        return nullptr;
    }

    std::unique_ptr<TKDFake::CallBridge::CallWorld> world;
    // A deque keeps its elements in place when one is added at the end. In a vector a second
    // capture could move the first and break the handles and references already given out.
    std::deque<Bridge> bridges;
    TKDFake::Other texts;
};

} // namespace

// A label carries the native index plus one, while the position comes from the left edge. Native
// monitor 1 (left edge 0) is thus "Desktop 2" at panel 0, and native monitor 0 (left edge 1920) is
// "Desktop 1" at panel 1. "Choose apps" follows the monitors, here at panel 2.
TEST_F(ShareSelection, PanelsFollowTheLeftEdgesAndAMonitorStartsItsShare)
{
    int closed = 0, apps = 0;
    auto session = call();
    SISPanelsView view(ctx(), session, {[&] { ++closed; }, [&] { ++apps; }});
    onWhite(view);
    view.resize(600, 170);
    EXPECT_EQ(view.labels(), (QStringList{"Desktop 2", "Desktop 1", "Choose apps"}));
    EXPECT_EQ(view.selectedPanel(), -1) << "nothing is marked while the call does not share";
    view.show();
    turn();
    grab(view, "share-selection-panels");

    view.clickPanel(0); // "Desktop 2": native monitor 1
    EXPECT_EQ(bridges[0].selected, 1);
    EXPECT_EQ(shares(), 1u);
    // The number in brackets is the native index, not the one in the label, and shows that the
    // monitor had been selected before the share was started.
    EXPECT_EQ(shareLine().rfind("event Start screensharing (1) for call 0x", 0), 0u) << shareLine();
    EXPECT_EQ(closed, 1);
    view.clickPanel(2);
    EXPECT_EQ(apps, 1) << "Choose apps opens the applications page";
    EXPECT_EQ(shares(), 1u);
}

// The number of refreshes made while building is left open, so the events are measured against it:
// each adds exactly one, even though the monitors are the same as before.
TEST_F(ShareSelection, EveryBuildOfThePanelsRefreshesThePreviews)
{
    auto session = call();
    SISPanelsView view(ctx(), session, {[] {}, [] {}});
    const auto refreshes = [] { return TKDFake::Core::instance().count("tkd_dcb_refreshPreview"); };
    const size_t before = refreshes();
    EXPECT_GE(before, 1u) << "the first build";
    view.onDCMonitorsChanged();
    EXPECT_EQ(refreshes(), before + 1) << "a redraw on a monitors change shows the previews as they are";
    view.onDCInfoChanged();
    EXPECT_EQ(refreshes(), before + 2);
}

// The third monitor would sort last by its left edge of 3200 and so take position 2, where "Choose
// apps" is drawn. A click that went by the current native list would share that monitor; it has to
// go by the panels as the user sees them.
TEST_F(ShareSelection, ChooseAppsDrawnBeforeAMonitorArrivedOpensTheApplicationsAndSharesNothing)
{
    int closed = 0, apps = 0;
    auto session = call();
    SISPanelsView view(ctx(), session, {[&] { ++closed; }, [&] { ++apps; }});
    ASSERT_EQ(view.labels().size(), 3);
    // A third monitor is known natively; its event has not reached the view yet.
    bridges[0].monitors.push_back({3200, 0, 1280, 1024, 9, {}});
    view.clickPanel(2); // "Choose apps" as drawn
    EXPECT_EQ(apps, 1) << "the applications page opens";
    EXPECT_EQ(shares(), 0u) << "no monitor is shared";
    EXPECT_EQ(closed, 0);
}

TEST_F(ShareSelection, WhileSharingThePanelOfTheSharedMonitorOrChooseAppsIsMarked)
{
    auto sharing = call(TKD::TkdCallSessionImpl::kSharingScreen);
    {
        // The inner scope ends the first view before the second is built, which the instance count
        // at the end relies on: a capture left behind would make it 2.
        SISPanelsView view(ctx(), sharing, {});
        EXPECT_EQ(view.selectedPanel(), 2) << "no selected monitor: Choose apps";
    }
    // This replaces the fixture's handler, so the Bridge's own selected is no longer what the view
    // reads.
    TKD_FAKE_ON(tkd_dcb_selectedMonitorIndex, [](tkd_dcb*) { return int32_t(0); });
    SISPanelsView view(ctx(), sharing, {});
    EXPECT_EQ(view.selectedPanel(), 0);
    EXPECT_EQ(TKD::TkdDisplayCapture::instanceCount(ctx()), 1) << "the first view destroyed its capture";
}

// Walks one page through the selection rules in sequence. Each step starts from the selection the
// previous one left, so moving or removing a step changes what the later ones test.
TEST_F(ShareSelection, AppsSelectionStaysOnOneMonitorAndShareNeedsASelection)
{
    int closed = 0;
    auto session = call();
    SISAppsView view(ctx(), session, [&] { ++closed; });
    onWhite(view);
    view.resize(720, 480);
    view.show();
    clock().advance(SISAppsView::kItemsMs);
    turn();
    Bridge& b = bridges[0];
    EXPECT_FALSE(view.isShareEnabled());
    // With nothing selected share() neither starts a share nor closes the page; closed is still 1
    // after the one real share at the end.
    view.share();
    EXPECT_EQ(shares(), 0u);
    ASSERT_NE(view.findChild<QLabel*>("sis.noPreview"), nullptr);
    EXPECT_EQ(view.findChild<QLabel*>("sis.noPreview")->text(), "Selected apps will be previewed here");

    view.clickItem(0, 11);
    EXPECT_EQ(view.selectedMonitor(), 0);
    EXPECT_TRUE(view.isShareEnabled());
    EXPECT_TRUE(view.isPartial(0)) << "Browser is left out";
    // A window of another monitor moves the selection there, alone.
    view.clickItem(1, 21);
    // The click on Terminal (21) dropped the mark on Editor (11), and the monitor followed the
    // marked window from 0 to 1.
    EXPECT_EQ(view.selectedMonitor(), 1);
    EXPECT_FALSE(b.find(11)->selected);
    EXPECT_TRUE(b.find(21)->selected);
    // Unselecting the last window of the selected monitor disables Share.
    view.clickItem(1, 21);
    EXPECT_EQ(view.selectedMonitor(), -1);
    EXPECT_FALSE(view.isShareEnabled());

    // Select all, then again with all selected clears; a partial selection selects all.
    view.clickDesktop(0);
    EXPECT_EQ(view.selectedMonitor(), 0);
    EXPECT_TRUE(b.find(11)->selected && b.find(12)->selected);
    turn();
    grab(view, "share-selection-apps");
    view.clickDesktop(0);
    EXPECT_EQ(view.selectedMonitor(), -1);
    // Nothing is selected before this click, so it leaves one window of two marked. The desktop
    // click that follows must then add Editor (11) and not clear Browser (12).
    view.clickItem(0, 12);
    ASSERT_TRUE(view.isPartial(0));
    view.clickDesktop(0);
    EXPECT_TRUE(b.find(11)->selected && b.find(12)->selected);
    EXPECT_FALSE(view.isPartial(0));

    view.share();
    EXPECT_EQ(shares(), 1u);
    EXPECT_EQ(shareLine().rfind("event Start screensharing (0) for call 0x", 0), 0u) << shareLine();
    EXPECT_EQ(closed, 1);
}

TEST_F(ShareSelection, TheShareButtonStandsUnderAThinLineGreyDivider)
{
    auto session = call();
    SISAppsView view(ctx(), session, [] {});
    onWhite(view);
    view.resize(720, 480);
    view.show();
    // The clock is not advanced, so the divider has to be there before the first items timer has
    // run.
    turn();
    auto* line = view.findChild<QWidget*>("sis.apps.line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->height(), 1);
    // The line is one pixel high, so row 0 is all of it, and the middle column keeps clear of its
    // ends.
    const QImage shot = line->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixel(shot.width() / 2, 0), Tallik::Widgets::KitColors::lineGrey);
}

// A QPointer turns null when its widget is deleted, which is how this and the later tests tell a
// widget kept in place from a new one with the same object name.
TEST_F(ShareSelection, AnItemsAnswerThatChangesNothingKeepsThePagesWidgets)
{
    auto session = call();
    const std::unique_ptr<SISAppsView> view = appsWithItems(session);
    QPointer<QWidget> share = view->findChild<QWidget*>("sis.share");
    ASSERT_TRUE(share);
    const auto items = view->findChildren<QWidget*>("sis.item").size();
    ASSERT_GT(items, 0);
    clock().advance(SISAppsView::kItemsMs); // the next round of answers, the same items
    turn();
    EXPECT_TRUE(share) << "a click on Share under way is not lost to a rebuild";
    // The first selection turns Share from disabled to enabled, and the button is replaced for it.
    // A test that holds Share across an answer therefore selects a window first and takes its
    // pointer afterwards.
    view->clickItem(0, bridges[0].items[0].at(0).id);
    turn();
    EXPECT_FALSE(share) << "a change the user made is drawn";
    EXPECT_TRUE(view->findChild<QWidget*>("sis.share"));
}

TEST_F(ShareSelection, EachWindowShowsItsApplicationsIconOnceTheLoaderHasIt)
{
    std::vector<tkd_ai_Link> loaders;
    // The handle is the loader's position counted from 1, which keeps the first one from being
    // null; tkd_ai_getRefId takes the 1 off again to find the link.
    TKD_FAKE_ON(tkd_ai_create, [&loaders](void*, void*, const tkd_ai_Link* link) {
        loaders.push_back(*link);
        return reinterpret_cast<void*>(uintptr_t(loaders.size()));
    });
    TKD_FAKE_ON(tkd_ai_getRefId, [&loaders](void* l) { return int32_t(loaders.at(uintptr_t(l) - 1).index); });
    auto session = call();
    auto view = std::make_unique<SISAppsView>(ctx(), session, [] {});
    onWhite(*view);
    view->resize(720, 480);
    view->show();
    clock().advance(SISAppsView::kItemsMs);
    turn();
    std::vector<std::string> sources;
    for (const TKDFake::Call& c : TKDFake::Core::instance().calls())
        if (c.name == "tkd_ai_create") sources.push_back(c.args.at(0));
    // The bridge lists Editor before Browser, but the page sorts a monitor's windows by title, so
    // Browser comes first and loaders[0] and icons[0] both belong to it. The inner quotes are part
    // of the recorded argument text.
    EXPECT_EQ(sources, (std::vector<std::string>{"\"/usr/bin/Browser\"", "\"/usr/bin/Editor\"", "\"/usr/bin/Terminal\""}))
        << "one loader per application (windows by title), kept across the rebuilds";
    auto icons = view->findChildren<QWidget*>("sis.item.icon");
    ASSERT_EQ(icons.size(), 3u);
    // The browser's loader delivers a red picture: its window's icon paints it.
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(QColor(220, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // The loader's answer is encoded image data, not pixels. PNG loses nothing, so the colour can
    // be compared exactly below.
    loaders.at(0).onIcon(int32_t(loaders.at(0).index), reinterpret_cast<const uint8_t*>(png.constData()),
                         uint32_t(png.size()));
    turn();
    // The icons are looked up again so that the check holds whether the redraw kept the widgets or
    // replaced them.
    icons = view->findChildren<QWidget*>("sis.item.icon");
    ASSERT_EQ(icons.size(), 3u);
    const QImage shot = icons[0]->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(220, 30, 30));
    // Editor's loader has delivered nothing, so its icon must not have taken Browser's picture.
    const QImage none = icons[1]->grab().toImage();
    EXPECT_NE(QColor(none.pixel(none.width() / 2, none.height() / 2)), QColor(220, 30, 30));
    grab(*view, "share-selection-apps-icons");
    view.reset();
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_ai_destroy"), 3u) << "the loaders go with the view";
}

// A monitor's picture stands in its box at the tiles' texture size, centred, fractions kept.
TEST_F(ShareSelection, ThePreviewsPictureTakesTheTilesTextureSizeCentredInItsBox)
{
    struct Case {
        QSize box, monitor;
        QRectF picture;
    };
    // The smaller of the two scales decides. For 1280 x 1024 in 144 x 81 the height does: 1280 *
    // 81 / 1024 = 101.25 wide, leaving (144 - 101.25) / 2 = 21.375 at the left. For 1920 x 1080 in
    // 300 x 206 the width does: 1080 * 300 / 1920 = 168.75 high, leaving 18.625 above. A monitor
    // of size 0 x 0 has no ratio to keep and fills the box.
    const Case cases[] = {
        {{144, 81}, {1920, 1080}, {0, 0, 144, 81}},
        {{144, 81}, {1280, 1024}, {21.375, 0, 101.25, 81}},
        {{300, 206}, {1920, 1080}, {0, 18.625, 300, 168.75}},
        {{300, 206}, {0, 0}, {0, 0, 300, 206}},
    };
    for (const Case& c : cases) {
        SISPreview preview(ctx(), c.box, c.monitor, 7);
        EXPECT_EQ(preview.pictureRect(), c.picture) << c.monitor.width() << "x" << c.monitor.height();
    }
}

// A new picture of the selected monitor is painted again, though no list of the page changed.
TEST_F(ShareSelection, TheSelectedMonitorsPreviewIsRepaintedForEachNewPicture)
{
    bool newPicture = false;
    TKD_FAKE_ON(tkd_dcb_refreshPreview, [&newPicture](tkd_dcb*) { return int32_t(std::exchange(newPicture, false)); });
    auto session = call();
    SISAppsView view(ctx(), session, [] {});
    view.resize(720, 480);
    view.show();
    clock().advance(SISAppsView::kItemsMs);
    // The page has a preview only while a monitor is selected, hence the click before the widget
    // is looked up.
    view.clickItem(0, 11);
    turn();
    QWidget* preview = view.findChild<QWidget*>("sis.preview");
    ASSERT_NE(preview, nullptr);
    Paints paints;
    preview->installEventFilter(&paints);
    // Counted as the timer runs, before the event loop could deliver a paint asked for earlier.
    clock().advance(SISAppsView::kPreviewMs);
    EXPECT_EQ(paints.count, 0) << "no new picture, nothing painted";
    newPicture = true;
    clock().advance(SISAppsView::kPreviewMs);
    // turn() has not run yet, so a paint that was merely posted would leave the count at 0; the
    // timer itself has to paint.
    EXPECT_EQ(paints.count, 1);
    turn();
    EXPECT_EQ(view.findChildren<QWidget*>("sis.preview"), QList<QWidget*>{preview}) << "the page's widgets stay";
}

// Without a monitor the left column, "Autoshare new items" with it, is not there.
TEST_F(ShareSelection, WithoutAMonitorThePageHasNoLeftColumn)
{
    TKD_FAKE_ON(tkd_dcb_monitorsCount, [](tkd_dcb*) { return uint32_t(0); });
    auto session = call();
    auto view = std::make_unique<SISAppsView>(ctx(), session, [] {});
    onWhite(*view);
    view->resize(720, 480);
    view->show();
    turn();
    EXPECT_EQ(view->findChild<QWidget*>("sis.autoshare"), nullptr);
    EXPECT_EQ(view->findChild<QWidget*>("sis.noPreview"), nullptr);
    EXPECT_FALSE(view->isShareEnabled());
    grab(*view, "share-selection-apps-no-monitor");
    view.reset();
    // Puts the fixture's answer back, so the second view finds the two monitors again.
    TKD_FAKE_ON(tkd_dcb_monitorsCount, [this](tkd_dcb* h) { return uint32_t(of(h).monitors.size()); });
    // The view is neither shown nor given a turn of the event loop: the left column is there once
    // the constructor is done.
    SISAppsView withMonitors(ctx(), session, [] {});
    EXPECT_NE(withMonitors.findChild<QWidget*>("sis.autoshare"), nullptr);
}

// The pages start a share through the call they were given, even one without a bridge: the call
// writes its refusal, and the frame closes all the same.
TEST_F(ShareSelection, ACallWithoutABridgeWritesItsRefusalAndTheFrameStillCloses)
{
    // Compares the whole text, so other lines of the same level do not count.
    const auto refusals = [] {
        size_t n = 0;
        for (const std::string& t : TKDFake::Core::instance().logTexts("panic"))
            n += t == "Can't start screensharing for nil call";
        return n;
    };
    int closed = 0;
    auto none = TKD::TkdCallSessionImpl::dummy(ctx());
    SISPanelsView panels(ctx(), none, {[&] { ++closed; }, [] {}});
    panels.clickPanel(0);
    EXPECT_EQ(refusals(), 1u);
    EXPECT_EQ(closed, 1);
    SISAppsView apps(ctx(), none, [&] { ++closed; });
    // The click is needed to get as far as the refusal, since share() does nothing without a
    // selection. closed is shared by both pages and therefore reaches 2.
    apps.clickItem(0, 11);
    apps.share();
    EXPECT_EQ(refusals(), 2u);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(shares(), 0u) << "nothing reaches the native side";
}

// "Share" is the kit's solid text button; a partial selection draws the desktop row's check box,
// not its label, half-transparent, by the box itself: the view stands in the share window's
// shadowed box, and a graphics effect inside that effect draws what lies behind the window.
TEST_F(ShareSelection, ShareIsTheKitsSolidButtonAndAPartialSelectionHalvesOnlyTheCheckBox)
{
    auto session = call();
    SISAppsView view(ctx(), session, [] {});
    onWhite(view);
    view.resize(720, 480);
    view.show();
    clock().advance(SISAppsView::kItemsMs);
    view.clickItem(0, 11);
    turn();
    QWidget* share = view.findChild<QWidget*>("sis.share");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->size(), QSize(350, 45));
    ASSERT_TRUE(view.isPartial(0));
    const QList<QWidget*> rows = view.findChildren<QWidget*>("sis.desktop");
    // One row for each monitor, in native order, unlike the panels page with its order by left
    // edge. rows[0] is monitor 0, where one window of two is selected.
    ASSERT_EQ(rows.size(), 2);
    QWidget* partial = rows[0];
    EXPECT_EQ(partial->graphicsEffect(), nullptr);
    auto* box = Tallik::Widgets::childOf<Tallik::Widgets::CheckBox>(partial, "box");
    QWidget* label = partial->findChild<QWidget*>("label");
    ASSERT_TRUE(box && label);
    EXPECT_EQ(box->graphicsEffect(), nullptr);
    EXPECT_EQ(label->graphicsEffect(), nullptr);
    EXPECT_EQ(UiSupport::nestedEffects(&view), QStringList{});
    auto* whole = Tallik::Widgets::childOf<Tallik::Widgets::CheckBox>(rows[1], "box");
    ASSERT_NE(whole, nullptr);
    // The checked box's accent at half over the white, the other box's border as it is.
    const QImage shown = view.grab().toImage();
    // The pixel is taken from a picture of the whole view, because the half-transparent box shows
    // its final colour only over the white behind it. Two pixels in from the left at mid-height
    // stays near the box's edge.
    auto colourIn = [&](QWidget* w) { return shown.pixelColor(w->mapTo(&view, QPoint(2, w->height() / 2))); };
    const QColor accent = QColor::fromRgba(Tallik::Widgets::KitColors::accent);
    // Half opacity over white is the mean with 255 for each channel: a channel of 100 would become
    // (100 + 255) / 2 = 177.
    const QColor half((accent.red() + 255) / 2, (accent.green() + 255) / 2, (accent.blue() + 255) / 2);
    ASSERT_TRUE(box->value());
    const QColor faded = colourIn(box);
    // The three channel differences are added up and may come to 9 together, which leaves room for
    // rounding in the blending.
    EXPECT_LE(std::abs(faded.red() - half.red()) + std::abs(faded.green() - half.green()) +
                  std::abs(faded.blue() - half.blue()),
              9)
        << faded.name().toStdString();
    EXPECT_DOUBLE_EQ(whole->opacity(), 1.0) << "monitor 1 is not selected";
    grab(view, "share-selection-apps-partial");
}

// A new picture repaints the monitors' previews in place: the panels stay, and a press on one of
// them completes.
TEST_F(ShareSelection, APanelKeepsItsPressWhileANewPictureArrives)
{
    bool newPicture = false;
    int closed = 0;
    auto session = call();
    const auto view = panelsWithPictures(session, closed, newPicture);
    QPointer<SISPanel> desktop2 = panelOf(*view, "Desktop 2");
    ASSERT_TRUE(desktop2);
    QWidget* preview = nullptr;
    for (QWidget* w : desktop2->findChildren<QWidget*>())
        if (dynamic_cast<SISPreview*>(w)) preview = w;
    ASSERT_NE(preview, nullptr);
    // The filter sits on the preview of "Desktop 2" alone, so paints of the other monitor's
    // preview are not counted.
    Paints paints;
    preview->installEventFilter(&paints);
    QTest::mousePress(desktop2, Qt::LeftButton, {}, desktop2->rect().center());
    newPicture = true;
    clock().advance(SISPanelsView::kPreviewMs);
    // Checked before turn(), so the paint has to happen while the timer runs. The mouse button is
    // still down at this point.
    EXPECT_EQ(paints.count, 1) << "the new picture is painted";
    turn();
    ASSERT_TRUE(desktop2) << "the panel the press went to is still there";
    QTest::mouseRelease(desktop2, Qt::LeftButton, {}, desktop2->rect().center());
    EXPECT_EQ(shares(), 1u);
    EXPECT_EQ(bridges[0].selected, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(ShareSelection, AnInfoOrMonitorsEventWithTheSameMonitorsKeepsThePanelsSoAPressGoesOn)
{
    int closed = 0;
    auto sharing = call(TKD::TkdCallSessionImpl::kSharingScreen);
    // Fixes the answer the view reads at -1, while tkd_dcb_selectMonitor still writes to the
    // Bridge. That is why bridges[0].selected can become 1 below although the view is told that no
    // monitor is selected.
    TKD_FAKE_ON(tkd_dcb_selectedMonitorIndex, [](tkd_dcb*) { return int32_t(-1); });
    SISPanelsView view(ctx(), sharing, {[&] { ++closed; }, [] {}});
    onWhite(view);
    view.resize(600, 170);
    view.show();
    turn();
    auto panels = Tallik::Widgets::childrenOf<SISPanel>(&view, "sis.panel");
    ASSERT_EQ(panels.size(), 3);
    QPointer<SISPanel> desktop2;
    for (SISPanel* p : panels)
        if (p->label() == "Desktop 2") desktop2 = p;
    ASSERT_TRUE(desktop2);
    ASSERT_EQ(view.selectedPanel(), 2) << "sharing without a selected monitor marks Choose apps";
    QTest::mousePress(desktop2, Qt::LeftButton, {}, desktop2->rect().center());
    // Both events arrive between press and release with an unchanged monitor list. If either
    // rebuilt the panels, the release would go to a deleted widget and no click would come of it.
    view.onDCInfoChanged();
    view.onDCMonitorsChanged();
    turn();
    ASSERT_TRUE(desktop2) << "the panel under the press is kept";
    EXPECT_EQ(Tallik::Widgets::childrenOf<SISPanel>(&view, "sis.panel").size(), 3);
    QTest::mouseRelease(desktop2, Qt::LeftButton, {}, desktop2->rect().center());
    EXPECT_EQ(bridges[0].selected, 1) << "the press ends in a click: Desktop 2 is native monitor 1";
    EXPECT_EQ(shares(), 1u);
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(desktop2);
    // The selected index is still answered with -1, so the mark on this panel follows the click
    // and not that answer.
    EXPECT_TRUE(desktop2->isSelected()) << "the mark moved in place";
    turn();
    grab(view, "share-selection-panels-kept");
    // Other monitors build the panels anew.
    bridges[0].monitors.push_back({3200, 0, 1280, 1024, 9, {}});
    view.onDCMonitorsChanged();
    turn();
    // The old panel goes in this case, since the list of monitors itself has changed. The new one
    // has its left edge at 3200 and comes after the other two, before "Choose apps".
    EXPECT_FALSE(desktop2);
    EXPECT_EQ(view.labels(), (QStringList{"Desktop 2", "Desktop 1", "Desktop 3", "Choose apps"}));
    EXPECT_EQ(Tallik::Widgets::childrenOf<SISPanel>(&view, "sis.panel").size(), 4);
}

// A monitor whose preview texture registers (or that takes another size) keeps its panel: its
// preview shows the new texture in place, and a press on a panel goes on.
TEST_F(ShareSelection, ANewPreviewTextureKeepsThePanelsSoAPressGoesOn)
{
    bool newPicture = false;
    int closed = 0;
    auto session = call();
    const auto view = panelsWithPictures(session, closed, newPicture);
    QPointer<SISPanel> desktop2 = panelOf(*view, "Desktop 2"), apps = panelOf(*view, "Choose apps");
    ASSERT_TRUE(desktop2 && apps);
    QTest::mousePress(desktop2, Qt::LeftButton, {}, desktop2->rect().center());
    // Native monitor 1 is the one under the press. Its texture changes from 8 to 18 and its width
    // from 1920 to 2560, and the refresh then reports a change.
    bridges[0].monitors[1].textureId = 18;
    bridges[0].monitors[1].width = 2560;
    newPicture = true;
    clock().advance(SISPanelsView::kPreviewMs);
    turn();
    ASSERT_TRUE(desktop2) << "the panel under the press is kept";
    ASSERT_TRUE(apps);
    EXPECT_EQ(Tallik::Widgets::childrenOf<SISPanel>(view.get(), "sis.panel").size(), 3);
    auto* preview = Tallik::Widgets::childOf<SISPreview>(desktop2.data());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->textureId(), 18) << "the new texture, in place";
    // The box is 144 wide and the width decides the scale: 1080 * 144 / 2560 = 60.75, where the
    // 1920 wide monitor filled the full 81.
    EXPECT_DOUBLE_EQ(preview->pictureRect().height(), 1080 * 144.0 / 2560) << "the wider monitor's picture";
    QTest::mouseRelease(desktop2, Qt::LeftButton, {}, desktop2->rect().center());
    EXPECT_EQ(bridges[0].selected, 1);
    EXPECT_EQ(shares(), 1u);
    EXPECT_EQ(closed, 1);
}

TEST_F(ShareSelection, TheApplicationsListKeepsWhereTheUserScrolledItAcrossItsRebuilds)
{
    auto session = call();
    SISAppsView view(ctx(), session, [] {});
    // The windows are added after the view is built, because bridges[0] exists only from then on,
    // and before the items timer first runs. Their ids go from 100 to 139, so 130 below is "Window
    // 30".
    for (uint32_t i = 0; i < 40; ++i) bridges[0].items[0].push_back({"Window " + std::to_string(i), 100 + i});
    view.resize(720, 480);
    view.show();
    clock().advance(SISAppsView::kItemsMs);
    turn();
    auto* scroll = view.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    // A scroll bar clamps its value to the maximum, so with a shorter list the 300 set next would
    // not hold and the later comparisons would fail for the wrong reason.
    ASSERT_GT(bar->maximum(), 300) << "the list is longer than the page";
    bar->setValue(300);
    view.clickItem(0, 130); // the user's own step
    turn();
    EXPECT_EQ(view.selectedMonitor(), 0);
    EXPECT_EQ(bar->value(), 300);
    // By title this window goes to the front of its monitor's list, ahead of the part scrolled to;
    // the bar must keep its value all the same.
    bridges[0].items[0].push_back({"A new window", 999}); // an answer that changes the list
    clock().advance(SISAppsView::kItemsMs);
    turn();
    EXPECT_EQ(bar->value(), 300);
    grab(view, "share-selection-apps-scrolled");
}

// A window's title changing while "Share" is held draws the list again and leaves the button and
// the preview column as they are, so the release still shares; the autoshare box keeps its press too.
TEST_F(ShareSelection, AChangedWindowsAnswerKeepsThePressOnShareAndOnAutoshare)
{
    auto session = call();
    const std::unique_ptr<SISAppsView> view = appsWithItems(session);
    // A selection comes first: without one Share is disabled and there is no preview to take a
    // pointer to.
    view->clickItem(0, bridges[0].items[0].at(0).id);
    turn();
    QPointer<QWidget> share = view->findChild<QWidget*>("sis.share");
    QPointer<QWidget> autoshare = view->findChild<QWidget*>("sis.autoshare");
    QPointer<QWidget> preview = view->findChild<QWidget*>("sis.preview");
    ASSERT_TRUE(share && autoshare && preview);
    QPointer<QWidget> item = view->findChild<QWidget*>("sis.item");

    const QPoint at = share->rect().center();
    QTest::mousePress(share, Qt::LeftButton, {}, at);
    // The id stays 21 and only the title changes, so to the page this is the same window.
    bridges[0].items[1].at(0).title = "Terminal - build";
    clock().advance(SISAppsView::kItemsMs);
    turn();
    EXPECT_TRUE(item) << "the window's box stays, its title changed in place";
    ASSERT_TRUE(share && autoshare && preview);
    QTest::mouseRelease(share, Qt::LeftButton, {}, at);
    EXPECT_EQ(shares(), 1u);

    QWidget* box = autoshare->findChild<QWidget*>("box");
    ASSERT_NE(box, nullptr);
    QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
    bridges[0].items[1].at(0).title = "Terminal - tests";
    clock().advance(SISAppsView::kItemsMs);
    turn();
    ASSERT_TRUE(autoshare);
    QTest::mouseRelease(box, Qt::LeftButton, {}, box->rect().center());
    turn();
    // The switch has reached the native side through tkd_dcb_setSelectNewWindows; the page's own
    // box is not asked.
    EXPECT_TRUE(bridges[0].newWindows);
    ASSERT_TRUE(autoshare) << "its own click shows the new value in place";
    grab(*view, "share-apps-after-title-change");
}

// The native side ending the selection (the shared window closed) while "Autoshare new items" is
// held changes the picture above it only: the box keeps its press, and its release switches it.
TEST_F(ShareSelection, AnAnswerThatEndsTheSelectionKeepsThePressOnAutoshare)
{
    auto session = call();
    const std::unique_ptr<SISAppsView> view = appsWithItems(session);
    view->clickItem(0, bridges[0].items[0].at(0).id);
    turn();
    ASSERT_EQ(view->selectedMonitor(), 0);
    QPointer<QWidget> autoshare = view->findChild<QWidget*>("sis.autoshare");
    QPointer<QWidget> preview = view->findChild<QWidget*>("sis.preview");
    ASSERT_TRUE(autoshare && preview);
    QPointer<QWidget> box = autoshare->findChild<QWidget*>("box");
    ASSERT_TRUE(box);
    QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
    // clear() takes the marks off the windows and the next line ends the monitor's selection. Both
    // change behind the view's back, and it learns of them with the next items timer.
    bridges[0].clear();
    bridges[0].selected = -1;
    clock().advance(SISAppsView::kItemsMs);
    turn();
    EXPECT_EQ(view->selectedMonitor(), -1);
    EXPECT_FALSE(preview) << "no monitor to preview";
    QLabel* none = view->findChild<QLabel*>("sis.noPreview");
    ASSERT_NE(none, nullptr);
    // isVisibleTo() asks whether the label would show when the view does, so a label that exists
    // but is hidden fails here.
    EXPECT_TRUE(none->isVisibleTo(view.get()));
    ASSERT_TRUE(autoshare && box) << "the held box stays";
    QTest::mouseRelease(box, Qt::LeftButton, {}, box->rect().center());
    turn();
    EXPECT_TRUE(bridges[0].newWindows);
    // A selection again brings the preview back over the same box.
    view->clickItem(1, bridges[0].items[1].at(0).id);
    turn();
    ASSERT_TRUE(autoshare);
    ASSERT_NE(view->findChild<QWidget*>("sis.preview"), nullptr);
    EXPECT_EQ(view->findChildren<QLabel*>("sis.noPreview").size(), 0);
    grab(*view, "share-apps-autoshare-kept");
}

// The 1 s answers keep coming while the user presses a window: a title that changes, a window that
// opens and one that closes leave the pressed box (and the other boxes) in place, so the release
// still chooses the window; the changed title shows at once.
TEST_F(ShareSelection, APressOnAWindowGoesOnWhileTheWindowsAnswerChanges)
{
    auto session = call();
    const std::unique_ptr<SISAppsView> view = appsWithItems(session);
    // Finds a window's box by the tool tip of a label in it, which carries the title. The name
    // prefix takes in both "sis.item" and "sis.item.selected", so a box is found before and after
    // its selection; the icon shares the prefix and is left out. Returns null when no box has the
    // title.
    auto boxOf = [&](const QString& title) -> QWidget* {
        for (QWidget* w : view->findChildren<QWidget*>())
            if (w->objectName().startsWith("sis.item") && w->objectName() != "sis.item.icon")
                for (QLabel* l : w->findChildren<QLabel*>())
                    if (l->toolTip() == title) return w;
        return nullptr;
    };
    QPointer<QWidget> editor = boxOf("Editor");
    QPointer<QWidget> terminal = boxOf("Terminal");
    ASSERT_TRUE(editor && terminal);
    QTest::mousePress(editor, Qt::LeftButton, {}, editor->rect().center());
    Bridge& b = bridges[0];
    // Three changes arrive in one answer: window 11 gets a new title, window 13 is new and window
    // 21 is gone. A box has to be matched by id, since by title the pressed Editor would look like
    // a window that closed.
    b.items[0].at(0).title = "Editor - notes.txt";
    b.items[0].push_back({"Mail", 13});
    b.items[1].clear();
    clock().advance(SISAppsView::kItemsMs);
    turn();
    ASSERT_TRUE(editor) << "the pressed window's box is kept";
    EXPECT_EQ(boxOf("Editor - notes.txt"), editor.data());
    EXPECT_FALSE(terminal) << "a window that closed leaves the list";
    EXPECT_NE(boxOf("Mail"), nullptr);
    QTest::mouseRelease(editor, Qt::LeftButton, {}, editor->rect().center());
    turn();
    EXPECT_TRUE(b.find(11)->selected);
    EXPECT_EQ(view->selectedMonitor(), 0);
    EXPECT_EQ(editor->objectName(), "sis.item.selected") << "its mark is set in place";
    // One window of three is selected now: Editor, but neither Browser nor Mail.
    EXPECT_TRUE(view->isPartial(0));
    grab(*view, "share-apps-press-across-answer");
}

// A monitor that comes while a window of another is pressed adds its row under the others: the
// rows of the monitors still there stay, so the release still chooses the window.
TEST_F(ShareSelection, AMonitorThatComesKeepsTheRowsOfTheOthersAndAPressOnAWindow)
{
    auto session = call();
    const std::unique_ptr<SISAppsView> view = appsWithItems(session);
    // Collects the label texts of the desktop rows in the order found, leaving out labels without
    // text, so one comparison covers the number, order and wording of the rows.
    auto desktops = [&] {
        QStringList out;
        for (QWidget* d : view->findChildren<QWidget*>("sis.desktop"))
            for (QLabel* l : d->findChildren<QLabel*>())
                if (!l->text().isEmpty()) out << l->text();
        return out;
    };
    QPointer<QWidget> terminal;
    for (QWidget* w : view->findChildren<QWidget*>("sis.item"))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->toolTip() == "Terminal") terminal = w;
    QPointer<QWidget> first = view->findChild<QWidget*>("sis.desktop");
    ASSERT_TRUE(terminal && first);
    QTest::mousePress(terminal, Qt::LeftButton, {}, terminal->rect().center());
    Bridge& b = bridges[0];
    b.monitors.push_back({3200, 0, 1280, 1024, 9, {}});
    // The new monitor has its window from the start, listed under its native index 2, before the
    // view hears of the monitor.
    b.items[2] = {{"Player", 31}};
    view->onDCMonitorsChanged();
    turn();
    ASSERT_TRUE(terminal) << "the pressed window's box is kept";
    ASSERT_TRUE(first);
    EXPECT_EQ(desktops(), (QStringList{"Desktop 1 - Select all apps", "Desktop 2 - Select all apps",
                                       "Desktop 3 - Select all apps"}));
    // A live pointer does not show that the box is still on the page, so its visibility within the
    // view is checked too.
    EXPECT_TRUE(terminal->isVisibleTo(view.get()));
    QTest::mouseRelease(terminal, Qt::LeftButton, {}, terminal->rect().center());
    turn();
    EXPECT_TRUE(b.find(21)->selected);
    EXPECT_EQ(view->selectedMonitor(), 1);
    grab(*view, "share-apps-monitor-came");
    // One that goes takes only its own row.
    b.monitors.pop_back();
    // The windows go together with their monitor, so the Bridge keeps no list for an index that no
    // longer exists.
    b.items.erase(2);
    view->onDCMonitorsChanged();
    turn();
    EXPECT_TRUE(first && terminal);
    EXPECT_EQ(desktops(), (QStringList{"Desktop 1 - Select all apps", "Desktop 2 - Select all apps"}));
}
