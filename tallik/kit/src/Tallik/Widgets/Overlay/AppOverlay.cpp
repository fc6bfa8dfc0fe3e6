/*
 * Shows the widgets of the shared OverlayLayer as children stacked over the root widget. A layer
 * change or a root resize calls update_(), which schedules one rebuild(); that hides the helpers,
 * measures, places and raises the widgets, then masks this widget to the area they use. The single
 * slot widget gets its turn only when there are neither items nor a tooltip. Key events arrive
 * through the application's event filter, and Escape goes to the route layer first, then to the
 * topmost escapable item.
 */
#include "Tallik/Widgets/Overlay/AppOverlay.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Overlay/Barrier.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Overlay/PointerSink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

namespace Tallik::Widgets {

// Transparent; a tap (primary release) or a secondary press closes what it guards.
class Catcher : public QWidget {
public:
    explicit Catcher(QWidget* parent) : QWidget(parent)
    {
        setObjectName("overlayCatcher");
        setAttribute(Qt::WA_NoSystemBackground);
    }
    std::function<void()> onTap;

protected:
    // Presses and releases are accepted whatever the button, so they do not travel on to the
    // parent. The right button acts on press, the left on release.
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) fire();
            e->accept();
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) fire();
            e->accept();
            return true;
        default: return PointerSink::take(e) || QWidget::event(e);
        }
    }

private:
    void fire()
    {
        // The copy keeps the callable alive if onTap is reset while it runs, as rebuild() does.
        if (auto tap = onTap) tap();
    }
};

AppOverlay::AppOverlay(TKD::UiContext& ctx, QWidget* root)
    : QWidget(root),
      m_ctx(ctx),
      m_root(root),
      m_barrier(new Barrier(this, QColor::fromRgba(KitColors::withAlpha(KitColors::darkText, 0x80)))),
      m_catcher(new Catcher(this))
{
    setObjectName("appOverlay");
    m_barrier->setObjectName("overlayBarrier");
    setAttribute(Qt::WA_NoSystemBackground);
    m_barrier->hide();
    m_catcher->hide();
    hide();
    root->installEventFilter(this);
    // An application-wide filter sees keys whichever widget has the focus; eventFilter() narrows
    // them to this window.
    qApp->installEventFilter(this);
    ctx.single<OverlayLayer>().changeListener = [this] { update_(); };
    rebuild();
}

AppOverlay::~AppOverlay()
{
    // Both the pending callback and the change listener capture this, so they are dropped before
    // the widget goes.
    if (m_scheduled) m_ctx.scheduler().cancel(*m_scheduled);
    if (auto* l = m_ctx.findSingle<OverlayLayer>()) {
        l->changeListener = nullptr;
        // Item widgets belong to their items: out of this widget before it goes.
        for (const auto& item : l->items())
            if (QWidget* w = item->widget(); w && w->parentWidget() == this) w->setParent(nullptr);
        if (OverlayItem* t = l->tooltipItem(); t && t->widget() && t->widget()->parentWidget() == this)
            t->widget()->setParent(nullptr);
        if (QWidget* s = l->slotWidget(); s && s->parentWidget() == this) s->setParent(nullptr);
    }
}

QWidget* AppOverlay::barrier() const
{
    return isVisible() && m_barrier->isVisible() ? m_barrier : nullptr;
}

QWidget* AppOverlay::catcher() const
{
    return isVisible() && m_catcher->isVisible() ? m_catcher : nullptr;
}

void AppOverlay::update_()
{
    if (m_scheduled) return;
    m_scheduled = m_ctx.scheduler().after(0, [this] {
        // Cleared before the rebuild, so that a change made during it can schedule another.
        m_scheduled.reset();
        rebuild();
    });
}

namespace {
// Each call raises its widget over the earlier ones, so the order of calls is the stacking order.
// show() has to follow setParent(), which hides the widget.
void place(QWidget* overlay, QWidget* w, const QRect& r)
{
    if (!w) return;
    if (w->parentWidget() != overlay) w->setParent(overlay);
    w->setGeometry(r);
    w->show();
    w->raise();
}
} // namespace

void AppOverlay::rebuild()
{
    if (!m_root) return;
    auto& l = m_ctx.single<OverlayLayer>();
    setGeometry(m_root->rect());
    const QSize W = size();
    QList<QWidget*> shown;
    QRegion region;
    m_barrier->hide();
    m_catcher->hide();
    m_catcher->onTap = nullptr;

    const auto& items = l.items();
    OverlayItem* tooltip = l.tooltipItem();
    if (!items.empty() || tooltip) {
        OverlayItem* lastModal = nullptr;
        OverlayItem* lastOutside = nullptr;
        // The first pass finds the last modal and the last outside-tap item, since the second must
        // know them before it stacks anything.
        for (const auto& item : items) {
            item->windowSize = W;
            item->measure();
            item->align(m_ctx);
            if (item->modal()) lastModal = item.get();
            if (item->outsideTap()) lastOutside = item.get();
        }
        if (tooltip) {
            tooltip->windowSize = W;
            tooltip->measure();
            tooltip->align(m_ctx);
        }
        for (const auto& item : items) {
            // For items A (modal), B (modal) and C (outside tap) the stack becomes A, barrier, B,
            // catcher, C. An item that is both the last modal and the last outside-tap one gets
            // the barrier alone.
            if (item.get() == lastModal) {
                place(this, m_barrier, rect());
                region = rect();
            }
            if (item.get() == lastOutside && item.get() != lastModal) {
                // The id is captured rather than the item, which may be gone by the time of the
                // tap.
                m_catcher->onTap = [ctx = &m_ctx, id = item->id()] { OverlayLayer::removeItem(*ctx, id); };
                place(this, m_catcher, rect());
                region = rect();
            }
            place(this, item->widget(), item->geometry());
            shown << item->widget();
            region += item->geometry();
        }
        if (tooltip) {
            place(this, tooltip->widget(), tooltip->geometry());
            shown << tooltip->widget();
            region += tooltip->geometry();
        }
    } else if (QWidget* slot = l.slotWidget()) {
        auto& e = l.slotEdges();
        if (e.fixPos) {
            const QSize s = OverlayItem::preferredSize(slot);
            // With left 380, a slot 100 wide and a window of 450, 490 exceeds 450, so the slot is
            // pinned 10 from the right instead.
            if (e.left && *e.left + s.width() + 10 > W.width()) {
                e.left.reset();
                e.right = 10;
            }
            if (e.top && *e.top + s.height() + 10 > W.height()) {
                e.top.reset();
                e.bottom = 10;
            } else if (e.bottom && W.height() - (*e.bottom + s.height()) < 10) {
                e.bottom.reset();
                e.top = 10;
            }
            // The edges are edited in place through the reference, so later rebuilds start from
            // the corrected side and do not flip again.
            e.fixPos = false;
        }
        if (l.slotCatcher()) {
            m_catcher->onTap = [ctx = &m_ctx] { OverlayLayer::removeTopItem(*ctx); };
            place(this, m_catcher, rect());
        }
        OverlayItem::Place p{e.left, e.top, e.right, e.bottom, std::nullopt};
        // The probe has no widget; it only lends its geometry calculation to the slot.
        OverlayItem probe(0, nullptr, {}, nullptr);
        probe.windowSize = W;
        probe.place = p;
        probe.measured = OverlayItem::preferredSize(slot);
        place(this, slot, probe.geometry());
        shown << slot;
        region = rect();
    }
    // Children placed by an earlier rebuild but no longer in the layer are still parented here, so
    // they are hidden.
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w != m_barrier && w != m_catcher && !shown.contains(w)) w->hide();
    }
    if (shown.isEmpty()) {
        hide();
        return;
    }
    // Outside the mask, mouse events reach the page: a lone 100 x 40 item blocks only its own
    // area, while a barrier, catcher or slot covers everything.
    setMask(region);
    show();
    m_ctx.single<OverlayRoot>().raiseLayers();
    if (!items.empty() && items.back()->takesFocus()) focusTop(items.back()->widget());
}

void AppOverlay::focusTop(QWidget* top)
{
    // Keys go to the popups, not to the page under them.
    QWidget* focused = window()->focusWidget();
    // Focus already inside the overlay stays put, so a rebuild does not pull it out of a field in
    // use.
    if (!top || (focused && isAncestorOf(focused))) return;
    QWidget* target = top;
    // The focus chain is a ring, so the walk ends back at top, which takes the focus itself if no
    // visible tab stop lies inside it.
    for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
        if (top->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(top)) {
            target = w;
            break;
        }
    }
    target->setFocus(Qt::PopupFocusReason);
}

bool AppOverlay::onEscape(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape) return false;
    // A focused field that closes its own list on Escape keeps the key.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->property(kTakesEscape).toBool())
        return false;
    // The route layer above takes the key; only its own Escape action runs.
    auto& layers = m_ctx.single<OverlayRoot>();
    if (layers.route()) {
        // The press is swallowed too, but the action waits for the real release, so holding the
        // key runs it once.
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
            if (auto onEscape = layers.routeEscape()) onEscape();
        return true;
    }
    const int64_t id = m_ctx.single<OverlayLayer>().lastEscapableId();
    // With nothing to close, the key goes on to the focused widget.
    if (id < 1) return false;
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) OverlayLayer::removeItem(m_ctx, id);
    return true;
}

bool AppOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_root && event->type() == QEvent::Resize) {
        update_();
        return false;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
        event->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Only widgets of the root's own window count; the cast also drops key events delivered to
        // a QWindow.
        if (!w || !m_root || w->window() != m_root->window()) return false;
        if (event->type() == QEvent::ShortcutOverride) return false;
        return onEscape(event);
    }
    return false;
}

} // namespace Tallik::Widgets
