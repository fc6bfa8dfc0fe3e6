#pragma once
// Tallik::Conf::Sis::SISWidget: the share selection's frame in the window's overlay: a white box
// with rounded corners over a SISViewController, showing its top page: the monitors page ("Select
// an option to share", 170 high and at most 600 wide, its width following the panels as the
// monitors come) or the applications page ("Select what to share", 720 x 480, under a title bar
// with its close button). On every page change it redraws, then tells onPageChanged of the new
// top page; owners reopen the frame centred on the applications page from there. A share that
// starts, and every close button, remove the frame.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Conf/Sis/SISViewController.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf::Sis {

class SISWidget : public QWidget {
public:
    enum class Page { panels, apps, other };
    using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;
    using PageChanged = std::function<void(const std::shared_ptr<Utils::ViewPage>& top)>;
    using PageBuilder = SISViewController::PageBuilder;

    SISWidget(TKD::UiContext& ctx, CallPtr call, PageChanged onPageChanged = {}, PageBuilder startPageBuilder = {},
              QWidget* parent = nullptr);
    ~SISWidget() override;

    // The frame's size for a page: 600 x 170 for a SISPanelsPage, 720 x 480 for a SISAppsPage,
    // 0 x 0 for any other.
    static QSize getWidgetSize(const Utils::ViewPage* page);
    static QSize getWidgetSize(Page page);
    static Page kindOf(const Utils::ViewPage* page);
    // A page of the kind (none for other).
    static std::shared_ptr<Utils::ViewPage> makePage(Page page);

    // Shown above the anchor: left edge 10 right of its left edge, bottom 10 above its top.
    static SISWidget* showAboveLeft(TKD::UiContext& ctx, QWidget* anchor, CallPtr call, PageChanged onPageChanged = {});
    // Removes the overlay's top item, then shows a frame centred in the window by the size of its
    // start page; returns its overlay id (and the frame through made).
    static int64_t showCenter(TKD::UiContext& ctx, CallPtr call, PageChanged onPageChanged = {},
                              PageBuilder startPageBuilder = {}, SISWidget** made = nullptr);
    static int64_t showCenter(TKD::UiContext& ctx, CallPtr call, Page startPage, SISWidget** made = nullptr);
    // The owners' page-changed callback: a frame that turns to its applications page is reopened
    // centred, on the next turn, with a new SISAppsPage as start page; onReopened hears of the new
    // frame.
    static PageChanged centreOnApps(TKD::UiContext& ctx, CallPtr call, std::function<void(SISWidget*)> onReopened);

    SISViewController& controller() const { return *m_controller; }
    // The kind of the top page.
    Page page() const { return kindOf(m_controller->currentPage().get()); }
    // The top page's view.
    QWidget* view() const { return m_view; }
    // The overlay id showCenter gave the frame (0 for a frame shown otherwise).
    int64_t overlayId() const { return m_overlayId; }

protected:
    bool event(QEvent* event) override;

private:
    void redraw();
    // Has the overlay place the frame anew at its content's size.
    void refit();

    TKD::UiContext& m_ctx;
    std::unique_ptr<SISViewController> m_controller;
    std::shared_ptr<Utils::ViewControllerListener> m_listener;
    PageChanged m_onPageChanged;
    QPointer<QWidget> m_box;
    QWidget* m_view = nullptr;
    int64_t m_overlayId = 0;
};

} // namespace Tallik::Conf::Sis
