// The share selection's frame and the running share's menu in the conference window's overlay.
#include "../Conf/ConfFixture.h"
#include "Tallik/Conf/ConfControlPanel.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/ConfViewsInstall.h"
#include "Tallik/Conf/Sis/SISAppsPage.h"
#include "Tallik/Conf/Sis/SISAppsView.h"
#include "Tallik/Conf/Sis/SISPanel.h"
#include "Tallik/Conf/Sis/SISPanelsPage.h"
#include "Tallik/Conf/Sis/SISPanelsView.h"
#include "Tallik/Calls/SISSelector.h"
#include "Tallik/Conf/Sis/SISWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

using namespace Tallik::Conf;
using Sis::SISWidget;

namespace {

class ShareFrame : public ConfTest::ConfFixture {
protected:
    void SetUp() override
    {
        ConfFixture::SetUp();
        startWindow();
        ConfViewsInstall::install(*two);
        TKD_FAKE_ON(tkd_dcb_create, [this](tkd_queue*, uint32_t, const tkd_dcb_UxLink* link, int32_t) {
            auto* h = static_cast<tkd_dcb*>(TKDFake::Core::instance().make<TKDFake::Other>().handle());
            refIds[h] = int32_t(link->index);
            return h;
        });
        TKD_FAKE_ON(tkd_dcb_monitorsCount, [](tkd_dcb*) { return uint32_t(1); });
        TKD_FAKE_ON(tkd_dcb_monitorInfo,
                    [](tkd_dcb*, uint32_t) { return tkd_dcb_MonitorInfo{0, 0, 1920, 1080, 5, {}}; });
        // Each capture keeps the reference id it was given, as the native side does.
        TKD_FAKE_ON(tkd_dcb_refId, [this](tkd_dcb* h) {
            const auto it = refIds.find(h);
            return it == refIds.end() ? int32_t(0) : it->second;
        });
        TKD_FAKE_ON(tkd_dcb_setRefId, [this](tkd_dcb* h, int32_t id) { refIds[h] = id; });
    }
    std::map<tkd_dcb*, int32_t> refIds;
    // The Share button's stand-in near the bottom-left of the window.
    QWidget* anchor()
    {
        QWidget* root = Tallik::Widgets::OverlayRoot::root(*two);
        auto* a = new QWidget(root);
        a->setGeometry(100, 700, 40, 40);
        a->show();
        return a;
    }
    // The widgets of class T in the overlay layer, as an item or in its positioned slot.
    template <class T>
    std::vector<T*> shown()
    {
        clock->advance(0); // the layer deletes what it removed on the next turn
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<T*> out;
        QWidget* slot = two->single<Tallik::Widgets::OverlayLayer>().slotWidget();
        for (QWidget* w : QApplication::allWidgets())
            if (auto* t = dynamic_cast<T*>(w); t && (w == slot || Tallik::Widgets::OverlayLayer::isShown(*two, w)))
                out.push_back(t);
        return out;
    }

    // The turns a change takes to reach the screen: posted layout requests and the overlay's
    // placement on the next turn of the clock.
    void settle(const std::function<void()>& eachTurn = nullptr)
    {
        for (int i = 0; i < 8; ++i) {
            clock->advance(0);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            if (eachTurn) eachTurn();
        }
    }
};

TEST_F(ShareFrame, TheControlPanelsShareWindowGoesWithItsCallAndWithThePanel)
{
    QWidget* root = Tallik::Widgets::OverlayRoot::root(*two);
    ASSERT_NE(root, nullptr);
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "on the applications page" : "on the monitors page");
        auto* panel = new Tallik::Conf::ConfControlPanel(*two, state(), nullptr, root);
        panel->setGeometry(0, 800, 1200, Tallik::Conf::ConfControlPanel::kHeight);
        panel->show();
        QWidget* share = nullptr;
        for (QWidget* w : panel->findChildren<QWidget*>("confShareButton"))
            if (!w->isHidden()) share = w;
        ASSERT_NE(share, nullptr);
        QTest::mouseClick(share, Qt::LeftButton, {}, share->rect().center());
        auto frames = shown<SISWidget>();
        ASSERT_EQ(frames.size(), 1u);
        if (reopened) {
            auto* panels = dynamic_cast<Sis::SISPanelsView*>(frames[0]->view());
            ASSERT_NE(panels, nullptr);
            panels->clickPanel(panels->labels().size() - 1); // "Choose apps"
            frames = shown<SISWidget>();
            ASSERT_EQ(frames.size(), 1u);
            ASSERT_EQ(frames[0]->page(), SISWidget::Page::apps);
            delete panel; // the screen goes
        } else {
            state().setCall(nullptr); // the call goes
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete panel;
        }
        EXPECT_TRUE(shown<SISWidget>().empty());
    }
}

} // namespace

// In a call the frame opens before the monitors are known ("Choose apps" alone); the panels that
// come with them and their previews widen it, never narrowing it on the way, so "Choose apps" stays
// inside and a click where it shows opens the applications page instead of landing beside the frame
// and closing it. Both placements: centred (the call screen's) and above the Share button (the
// conference window's).
TEST_F(ShareFrame, TheFrameWidensAsTheMonitorsComeAndChooseAppsTakesTheClick)
{
    uint32_t monitors = 0;
    std::vector<tkd_dcb_UxLink> links;
    TKD_FAKE_ON(tkd_dcb_create, [&links](tkd_queue*, uint32_t, const tkd_dcb_UxLink* link, int32_t) {
        links.push_back(*link);
        return static_cast<tkd_dcb*>(TKDFake::Core::instance().make<TKDFake::Other>().handle());
    });
    TKD_FAKE_ON(tkd_dcb_monitorsCount, [&monitors](tkd_dcb*) { return monitors; });
    int previews = 0; // preview changes still to report
    TKD_FAKE_ON(tkd_dcb_refreshPreview, [&previews](tkd_dcb*) { return int32_t(previews-- > 0); });
    TKD_FAKE_ON(tkd_dcb_monitorInfo, [](tkd_dcb*, uint32_t i) {
        return tkd_dcb_MonitorInfo{int32_t(i) * 1920, 0, 1920, 1080, int64_t(5 + i), {}};
    });
    QWidget* root = Tallik::Widgets::OverlayRoot::root(*two);
    ASSERT_NE(root, nullptr);
    QWidget* button = anchor();
    const std::pair<const char*, std::function<void()>> placements[] = {
        {"centred", [&] { SISWidget::showCenter(*two, state().call(), SISWidget::Page::panels); }},
        {"above the Share button", [&] { ConfViews::of(*two).showShareWindow(button, state().call(), {}); }},
    };
    for (const auto& [name, open] : placements) {
        SCOPED_TRACE(name);
        monitors = 0;
        links.clear();
        open();
        settle();
        auto frames = shown<SISWidget>();
        ASSERT_EQ(frames.size(), 1u);
        auto* panels = dynamic_cast<Sis::SISPanelsView*>(frames[0]->view());
        ASSERT_NE(panels, nullptr);
        ASSERT_EQ(panels->labels(), QStringList{"Choose apps"});
        const int narrow = frames[0]->width();

        monitors = 2;
        ASSERT_EQ(links.size(), 1u);
        // The monitors come, then their previews one after another (each rebuilds the panels);
        // the narrowest the frame is placed at meanwhile.
        previews = 6;
        links[0].onMonitorsChanged(int32_t(links[0].index));
        int least = narrow;
        settle([&] {
            least = std::min(least, frames[0]->width());
            clock->advance(Sis::SISPanelsView::kPreviewMs);
        });
        EXPECT_EQ(least, narrow) << "the frame never fits a page without its panels";
        ASSERT_EQ(panels->labels(), (QStringList{"Desktop 1", "Desktop 2", "Choose apps"}));
        Sis::SISPanel* apps = nullptr;
        for (QWidget* w : frames[0]->findChildren<QWidget*>("sis.panel"))
            if (auto* p = dynamic_cast<Sis::SISPanel*>(w); p && p->label() == "Choose apps") apps = p;
        ASSERT_NE(apps, nullptr);
        const QRect frame(frames[0]->mapTo(root, QPoint()), frames[0]->size());
        const QRect panel(apps->mapTo(root, QPoint()), apps->size());
        EXPECT_GT(frame.width(), narrow) << "the frame follows its panels";
        EXPECT_LE(frame.width(), SISWidget::getWidgetSize(SISWidget::Page::panels).width());
        EXPECT_TRUE(frame.contains(panel))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
            << ", Choose apps " << panel.x() << "," << panel.y() << " " << panel.width() << "x" << panel.height();
        grab(*window, name[0] == 'c' ? "share-selection-frame-widened-centred" : "share-selection-frame-widened-above");

        // The click goes to whatever shows at the panel's centre.
        QWidget* top = root->window();
        const QPoint at = root->mapTo(top, panel.center());
        QWidget* target = top->childAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(top, at));
        settle();
        frames = shown<SISWidget>();
        ASSERT_EQ(frames.size(), 1u) << "the click closed the frame";
        EXPECT_EQ(frames[0]->page(), SISWidget::Page::apps);
        Tallik::Widgets::OverlayLayer::removeTopItem(*two);
        settle();
        EXPECT_TRUE(shown<SISWidget>().empty());
    }
}

TEST_F(ShareFrame, ChooseAppsReopensTheFrameCentredOnTheApplicationsPage)
{
    ASSERT_NE(Tallik::Widgets::OverlayRoot::root(*two), nullptr);
    EXPECT_EQ(SISWidget::getWidgetSize(SISWidget::Page::panels), QSize(600, 170));
    EXPECT_EQ(SISWidget::getWidgetSize(SISWidget::Page::apps), QSize(720, 480));
    ConfViews::of(*two).showShareWindow(anchor(), state().call(), {});
    QCoreApplication::processEvents();
    auto frames = shown<SISWidget>();
    ASSERT_EQ(frames.size(), 1u);
    auto* panels = dynamic_cast<Sis::SISPanelsView*>(frames[0]->view());
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(panels->labels(), (QStringList{"Desktop 1", "Choose apps"}));
    panels->clickPanel(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    frames = shown<SISWidget>();
    ASSERT_EQ(frames.size(), 1u) << "the first frame made way";
    EXPECT_EQ(frames[0]->page(), SISWidget::Page::apps);
    EXPECT_EQ(frames[0]->size(), QSize(720, 480));
    grab(*window, "share-selection-frame");
    Tallik::Widgets::OverlayLayer::removeTopItem(*two);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown<SISWidget>().empty());
    EXPECT_EQ(TKD::TkdDisplayCapture::instanceCount(*two), 0) << "each view destroyed its capture";
}

TEST_F(ShareFrame, TheMenuRunsItsRowAndCloses)
{
    int chosen = 0, stopped = 0;
    ConfViews::of(*two).showShareMenu(
        anchor(), [&] { ++chosen; }, [&] { ++stopped; });
    QCoreApplication::processEvents();
    auto menus = shown<Tallik::Calls::SISSelector>();
    ASSERT_EQ(menus.size(), 1u);
    menus[0]->clickRow(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(shown<Tallik::Calls::SISSelector>().empty());
}

// A row's action runs while the selector still stands in the overlay (the share window it opens
// takes its place there); the selector leaves afterwards, unless the action took it.
TEST_F(ShareFrame, TheMenusRowRunsBeforeTheMenuLeavesTheOverlay)
{
    QWidget* selector = nullptr;
    bool shownDuringAction = false;
    ConfViews::of(*two).showShareMenu(
        anchor(),
        [&] {
            auto& layer = two->single<Tallik::Widgets::OverlayLayer>();
            shownDuringAction = selector && layer.slotWidget() == selector;
        },
        [] {});
    QCoreApplication::processEvents();
    auto menus = shown<Tallik::Calls::SISSelector>();
    ASSERT_EQ(menus.size(), 1u);
    selector = menus[0];
    menus[0]->clickRow(0);
    EXPECT_TRUE(shownDuringAction) << "the selector left the overlay before its row ran";
    EXPECT_TRUE(shown<Tallik::Calls::SISSelector>().empty());
}

namespace {

// A page that is neither of the share selection's own.
class OtherPage : public Tallik::Utils::ViewPage {
public:
    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
};

// The frame shows the top page of its stack and tells its owner of each change: "Choose apps"
// pushes the applications page onto the same frame when no owner reopens it, and that page's close
// button takes it off the stack, then closes the frame.
TEST_F(ShareFrame, TheFrameShowsTheTopPageOfItsStackAndTellsItsOwnerOfEachChange)
{
    std::vector<SISWidget::Page> told;
    SISWidget* frame = SISWidget::showAboveLeft(*two, anchor(), state().call(), [&told](const auto& top) {
        told.push_back(SISWidget::kindOf(top.get()));
    });
    ASSERT_EQ(frame->page(), SISWidget::Page::panels);
    EXPECT_EQ(frame->controller().pages().size(), 1u);
    auto* panels = dynamic_cast<Sis::SISPanelsView*>(frame->view());
    ASSERT_NE(panels, nullptr);
    panels->clickPanel(int(panels->labels().size()) - 1); // "Choose apps"
    ASSERT_EQ(shown<SISWidget>(), std::vector<SISWidget*>{frame}) << "the same frame";
    EXPECT_EQ(told, std::vector<SISWidget::Page>{SISWidget::Page::apps});
    EXPECT_EQ(frame->page(), SISWidget::Page::apps);
    EXPECT_EQ(frame->controller().pages().size(), 2u);
    EXPECT_NE(dynamic_cast<Sis::SISAppsView*>(frame->view()), nullptr);
    EXPECT_EQ(frame->size(), QSize(720, 480));
    grab(*window, "share-selection-frame-apps-pushed");

    QWidget* close = nullptr;
    for (QWidget* w : frame->findChildren<QWidget*>("sis.apps.close"))
        if (!w->isHidden()) close = w;
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_EQ(told, (std::vector<SISWidget::Page>{SISWidget::Page::apps, SISWidget::Page::panels}))
        << "popped before the frame closed";
    EXPECT_TRUE(shown<SISWidget>().empty());
    EXPECT_EQ(TKD::TkdDisplayCapture::instanceCount(*two), 0);
}

// showCenter sizes its placement by the start page: the monitors page when the builder gives none,
// and 0 x 0 for a page of another kind, whose frame so stands with its top-left at the centre.
TEST_F(ShareFrame, TheCentredFrameIsPlacedByTheSizeOfItsStartPage)
{
    QWidget* root = Tallik::Widgets::OverlayRoot::root(*two);
    ASSERT_NE(root, nullptr);
    OtherPage other;
    EXPECT_EQ(SISWidget::getWidgetSize(&other), QSize(0, 0));
    EXPECT_EQ(SISWidget::getWidgetSize(std::make_shared<Sis::SISPanelsPage>().get()), QSize(600, 170));
    EXPECT_EQ(SISWidget::getWidgetSize(std::make_shared<Sis::SISAppsPage>().get()), QSize(720, 480));

    SISWidget* frame = nullptr;
    SISWidget::showCenter(*two, state().call(), {}, [] { return nullptr; }, &frame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->page(), SISWidget::Page::panels) << "no start page: the monitors page";

    SISWidget::showCenter(*two, state().call(), {}, [] { return std::make_shared<OtherPage>(); }, &frame);
    ASSERT_EQ(shown<SISWidget>(), std::vector<SISWidget*>{frame}) << "the frame before made way";
    EXPECT_EQ(frame->page(), SISWidget::Page::other);
    EXPECT_EQ(frame->mapTo(root, QPoint()), QPoint(root->width() / 2, root->height() / 2));
    Tallik::Widgets::OverlayLayer::removeTopItem(*two);
    EXPECT_TRUE(shown<SISWidget>().empty());
}

} // namespace
