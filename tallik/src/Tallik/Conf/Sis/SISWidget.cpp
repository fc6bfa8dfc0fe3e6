/*
 * Shows the controller's top page in a box that is built anew on every page change, while the
 * frame and its controller stay. redraw builds the page's view and sets the frame's size limits,
 * then refit passes the new size to the overlay. The static functions create frames and hand them
 * to OverlayLayer, and centreOnApps makes the callback that swaps a frame for a centred one.
 */
#include "Tallik/Conf/Sis/SISWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/Sis/SISAppsPage.h"
#include "Tallik/Conf/Sis/SISPanelsPage.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayItem.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Conf::Sis {

using namespace Tallik::Widgets;

// Classes derived from the two pages count as their kind; a null page gives other, since a
// dynamic_cast of null is null.
SISWidget::Page SISWidget::kindOf(const Utils::ViewPage* page)
{
    if (dynamic_cast<const SISPanelsPage*>(page)) return Page::panels;
    if (dynamic_cast<const SISAppsPage*>(page)) return Page::apps;
    return Page::other;
}

QSize SISWidget::getWidgetSize(Page page)
{
    switch (page) {
    case Page::panels:
        return {600, 170};
    case Page::apps:
        return {720, 480};
    default:
        return {0, 0};
    }
}

QSize SISWidget::getWidgetSize(const Utils::ViewPage* page)
{
    return getWidgetSize(kindOf(page));
}

std::shared_ptr<Utils::ViewPage> SISWidget::makePage(Page page)
{
    switch (page) {
    case Page::panels:
        return std::make_shared<SISPanelsPage>();
    case Page::apps:
        return std::make_shared<SISAppsPage>();
    default:
        return nullptr;
    }
}

SISWidget::SISWidget(TKD::UiContext& ctx, CallPtr call, PageChanged onPageChanged, PageBuilder startPageBuilder,
                     QWidget* parent)
    : QWidget(parent), m_ctx(ctx),
      m_controller(std::make_unique<SISViewController>(ctx, std::move(call), startPageBuilder)),
      m_onPageChanged(std::move(onPageChanged))
{
    setObjectName("sis.frame");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_listener = m_controller->createListener([this] {
        redraw();
        // The callback may replace this frame: it runs on a copy.
        if (const PageChanged told = m_onPageChanged) told(m_controller->currentPage());
    });
    // The first draw tells nobody: onPageChanged is called from the listener, not from redraw.
    redraw();
}

SISWidget::~SISWidget()
{
    // The listener goes first, so that a page change during dispose cannot call redraw on a frame
    // being destroyed.
    m_controller->delListener(m_listener);
    m_controller->dispose();
}

void SISWidget::redraw()
{
    const std::shared_ptr<Utils::ViewPage> top = m_controller->currentPage();
    const Page kind = kindOf(top.get());
    if (m_box) {
        // The old page's view may be handling the event that led here: it goes afterwards.
        m_box->hide();
        // Losing its parent takes the old box out of the layout at once, so the new box does not
        // share the space with it until the deletion.
        m_box->setParent(nullptr);
        m_box->deleteLater();
    }
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    if (kind == Page::apps) {
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(12, 8, 8, 0);
        bar->addWidget(KitLabel::make(top->title(), KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)), 1);
        // A page may give no button; the title then has the whole bar.
        if (QWidget* x = top->rightButton(content)) {
            x->setObjectName("sis.apps.close");
            bar->addWidget(x);
        }
        v->addLayout(bar);
    }
    // The view is a child of content and dies with the box, so a pointer taken from view() holds
    // only until the next redraw.
    m_view = m_controller->createWidget(content);
    v->addWidget(m_view, 1);
    m_box = new RoundBox(content, QMargins(), 8, Qt::white, RoundBox::popupShadow());
    layout()->addWidget(m_box);
    const QSize size = getWidgetSize(top.get());
    // The limits of the previous page are lifted first. Coming from the applications page, its
    // minimum width of 720 would otherwise outlast the panels page's maximum of 600.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (kind == Page::panels) {
        setMaximumWidth(size.width());
        setFixedHeight(size.height());
        resize(size);
    } else {
        setFixedSize(size);
    }
    refit();
}

// Only the panels page needs to follow its layout; the applications page keeps its fixed 720 x 480
// whatever its content asks for.
bool SISWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The panels page's width follows its panels: the monitors come after the frame is shown.
    if (event->type() == QEvent::LayoutRequest && page() == Page::panels) refit();
    return handled;
}

// The frame may stand in the overlay as an item or in its positioned slot, and each is told in its
// own way. While it is in neither, as during the constructor's redraw, nothing happens.
void SISWidget::refit()
{
    auto& layer = m_ctx.single<OverlayLayer>();
    const QSize s = OverlayItem::preferredSize(this);
    for (const auto& item : layer.items())
        if (item->widget() == this) {
            // An item keeps the size it was first measured at until told otherwise.
            if (item->measured.isValid() && item->measured != s) {
                item->measured = s;
                OverlayLayer::onItemChanged(m_ctx, item->id());
            }
            return;
        }
    // The positioned slot reads its widget's size each time the overlay places it.
    if (layer.slotWidget() == this && size() != s && layer.changeListener) layer.changeListener();
}

SISWidget* SISWidget::showAboveLeft(TKD::UiContext& ctx, QWidget* anchor, CallPtr call, PageChanged onPageChanged)
{
    auto* frame = new SISWidget(ctx, std::move(call), std::move(onPageChanged));
    OverlayLayer::showAboveLeft(ctx, anchor, frame, nullptr, 10, 10);
    return frame;
}

int64_t SISWidget::showCenter(TKD::UiContext& ctx, CallPtr call, PageChanged onPageChanged,
                              PageBuilder startPageBuilder, SISWidget** made)
{
    // This has to come before the new frame is shown, or the new frame would itself be the top
    // item.
    OverlayLayer::removeTopItem(ctx);
    auto* frame = new SISWidget(ctx, std::move(call), std::move(onPageChanged), std::move(startPageBuilder));
    if (made) *made = frame;
    QWidget* root = OverlayRoot::root(ctx);
    // The frame is centred by its home page's nominal size: 720 x 480 in a window of 1280 x 720
    // puts the corner at (280, 120).
    const QSize s = getWidgetSize(frame->m_controller->homePage().get());
    const QSize w = root ? root->size() : QSize();
    frame->m_overlayId =
        OverlayLayer::showAt(ctx, QPointF((w.width() - s.width()) / 2.0, (w.height() - s.height()) / 2.0), frame);
    return frame->m_overlayId;
}

int64_t SISWidget::showCenter(TKD::UiContext& ctx, CallPtr call, Page startPage, SISWidget** made)
{
    // For Page::other makePage gives null, and the controller falls back to a SISPanelsPage.
    return showCenter(ctx, std::move(call), {}, [startPage] { return makePage(startPage); }, made);
}

// The callback keeps its own share of the call but only a pointer to ctx, which must outlive it
// and the scheduled turn. It captures no frame, so the old one may go before that turn comes.
SISWidget::PageChanged SISWidget::centreOnApps(TKD::UiContext& ctx, CallPtr call,
                                               std::function<void(SISWidget*)> onReopened)
{
    TKD::UiContext* c = &ctx;
    return [c, call, onReopened](const std::shared_ptr<Utils::ViewPage>& top) {
        if (kindOf(top.get()) != Page::apps) return;
        // On the next turn: the frame that reached the page is still telling of it.
        c->scheduler().after(0, [c, call, onReopened] {
            SISWidget* fresh = nullptr;
            // The new frame gets an empty page callback, so reaching the applications page does
            // not reopen it again.
            showCenter(*c, call, {}, [] { return std::make_shared<SISAppsPage>(); }, &fresh);
            if (onReopened && fresh) onReopened(fresh);
        });
    };
}

} // namespace Tallik::Conf::Sis
