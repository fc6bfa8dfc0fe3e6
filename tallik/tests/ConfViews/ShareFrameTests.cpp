// The share selection's frame and the running share's menu in the conference window's overlay.
#include "../Conf/ConfFixture.h"
#include "Tallik/Conf/ConfControlPanel.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/ConfViewsInstall.h"
#include "Tallik/Conf/Sis/SISPanel.h"
#include "Tallik/Conf/Sis/SISPanelsView.h"
#include "Tallik/Calls/SISSelector.h"
#include "Tallik/Conf/Sis/SISWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include <QTest>

#include <algorithm>
#include <functional>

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
        TKD_FAKE_ON(tkd_dcb_create, [](tkd_queue*, uint32_t, const tkd_dcb_UxLink*, int32_t) {
            return static_cast<tkd_dcb*>(TKDFake::Core::instance().make<TKDFake::Other>().handle());
        });
        TKD_FAKE_ON(tkd_dcb_monitorsCount, [](tkd_dcb*) { return uint32_t(1); });
        TKD_FAKE_ON(tkd_dcb_monitorInfo,
                    [](tkd_dcb*, uint32_t) { return tkd_dcb_MonitorInfo{0, 0, 1920, 1080, 5, {}}; });
        TKD_FAKE_ON(tkd_dcb_refId, [](tkd_dcb*) { return int32_t(0); });
    }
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
