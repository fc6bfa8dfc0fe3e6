// The share selection's frame and the running share's menu in the conference window's overlay.
#include "../Conf/ConfFixture.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/ConfViewsInstall.h"
#include "Tallik/Conf/Sis/SISPanelsView.h"
#include "Tallik/Conf/Sis/SISSelector.h"
#include "Tallik/Conf/Sis/SISWidget.h"
#include "Tallik/Widgets/OverlayLayer.h"
#include "Tallik/Widgets/OverlayRoot.h"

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
};

} // namespace

TEST_F(ShareFrame, ChooseAppsReopensTheFrameCentredOnTheApplicationsPage)
{
    ASSERT_NE(Tallik::Widgets::OverlayRoot::root(*two), nullptr);
    EXPECT_EQ(SISWidget::getWidgetSize(SISWidget::Page::panels), QSize(600, 170));
    EXPECT_EQ(SISWidget::getWidgetSize(SISWidget::Page::apps), QSize(720, 480));
    ConfViews::of(*two).showShareWindow(anchor(), state().call());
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
    auto menus = shown<Sis::SISSelector>();
    ASSERT_EQ(menus.size(), 1u);
    menus[0]->clickRow(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(shown<Sis::SISSelector>().empty());
}
