/*
 * Keeps a window's popups in three places: a list of items, one tooltip and one positioned slot,
 * changed through static calls that look the layer up in the context. The show functions build an
 * item or a set of edges and pass it to pushItem or show. A removed item leaves its place first;
 * disposeItem then runs its callback, announces the change and holds the object until a scheduled
 * call ends it. Changes are announced through onChanged, which tells the overlay widget and then
 * the window's root.
 */
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Dialogs/DialogOverlayItem.h"
#include "Tallik/Widgets/Overlay/LTROverlayUnderWithSomeWidth.h"
#include "Tallik/Widgets/Overlay/OverlayAtPosition.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Overlay/OverlayUnderCenterItem.h"
#include "Tallik/Widgets/Overlay/OverlayUnderLeftItem.h"
#include "Tallik/Widgets/Overlay/OverlayUnderRightItem.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Theme/Style.h"

#include <QWidget>

#include <algorithm>

namespace Tallik::Widgets {

namespace {

OverlayLayer& layer(TKD::UiContext& ctx)
{
    return ctx.single<OverlayLayer>();
}

int64_t idOr(TKD::UiContext& ctx, int64_t id)
{
    return id > 0 ? id : OverlayLayer::nextId(ctx);
}

// Pushes item and answers its id.
int64_t pushed(TKD::UiContext& ctx, std::unique_ptr<OverlayItem> item)
{
    // The id is read before the move, since item is empty afterwards.
    const int64_t id = item->id();
    OverlayLayer::pushItem(ctx, std::move(item));
    return id;
}

} // namespace

OverlayLayer::OverlayLayer(TKD::UiContext& ctx) : m_ctx(ctx) {}

OverlayLayer::~OverlayLayer()
{
    // The listener is dropped first, so nothing that happens during destruction reaches the
    // overlay widget through it. The slot's widget is held by a QPointer, which does not own it,
    // so it is deleted by hand; the unique_ptr members end their own items.
    changeListener = nullptr;
    delete m_slot.data();
}

int64_t OverlayLayer::nextId(TKD::UiContext& ctx)
{
    // Counting up before returning leaves 0 and below free for idOr to read as no id given.
    return ++layer(ctx).m_lastId;
}

void OverlayLayer::onChanged()
{
    if (changeListener) changeListener();
    if (auto& root = m_ctx.single<OverlayRoot>(); root.onOverlayChanged) root.onOverlayChanged();
}

// Callers take the item out of the list or the tooltip slot before handing it over, so onDispose
// and the listeners already see the layer without it.
void OverlayLayer::disposeItem(std::unique_ptr<OverlayItem> item)
{
    if (item->onDispose) item->onDispose();
    onChanged();
    // Ends on the next turn, after the redraw that no longer shows it. The layer keeps it until
    // then: a window ending first ends it with its state, which its widget may reach as it goes.
    OverlayItem* gone = item.get();
    m_gone.push_back(std::move(item));
    // The raw pointer serves only as a key to find the item again; ownership stays in m_gone. The
    // token is checked before any member is touched, because the call may run after the layer has
    // ended.
    m_ctx.scheduler().after(0, [this, alive = m_lifetime.token(), gone] {
        if (alive.expired()) return;
        const auto it =
            std::find_if(m_gone.begin(), m_gone.end(), [gone](const auto& i) { return i.get() == gone; });
        if (it == m_gone.end()) return;
        // Moved out and erased before dispose runs, so a dispose that removes further items, and
        // so adds to m_gone, cannot upset the iterator.
        std::unique_ptr<OverlayItem> ending = std::move(*it);
        m_gone.erase(it);
        ending->dispose();
    });
}

void OverlayLayer::takeWidget(QWidget* w)
{
    // Slot content has no OverlayItem whose constructor would hide it, so it is hidden here.
    if (w) w->hide();
}

void OverlayLayer::pushItem(TKD::UiContext& ctx, std::unique_ptr<OverlayItem> item)
{
    if (!item) return;
    auto& l = layer(ctx);
    l.m_items.push_back(std::move(item));
    l.onChanged();
}

int64_t OverlayLayer::pushDialog(TKD::UiContext& ctx, QWidget* widget, DialogOptions options)
{
    return pushed(ctx, std::make_unique<DialogOverlayItem>(idOr(ctx, options.itemId), widget, options.escapable,
                                                           std::move(options.onDispose)));
}

int64_t OverlayLayer::showDialog(TKD::UiContext& ctx, QWidget* widget, DialogOptions options)
{
    // Without a widget this removes a single dialog; others above it stay. The closed dialog's
    // onDispose runs before the new one is in the list.
    closeDialog(ctx);
    return pushDialog(ctx, widget, std::move(options));
}

void OverlayLayer::closeDialog(TKD::UiContext& ctx, QWidget* widget)
{
    auto& items = layer(ctx).m_items;
    // The search runs from the bottom of the list and passes over items that are not modal, even
    // when they show widget.
    const auto it = std::find_if(items.begin(), items.end(),
                                 [widget](const auto& i) { return i->modal() && (!widget || i->widget() == widget); });
    if (it == items.end()) return;
    // Moved to a local and erased from the list before disposeItem, whose callbacks may change the
    // list and invalidate the iterator.
    auto item = std::move(*it);
    items.erase(it);
    layer(ctx).disposeItem(std::move(item));
}

void OverlayLayer::removeItem(TKD::UiContext& ctx, int64_t id)
{
    auto& items = layer(ctx).m_items;
    const auto it = std::find_if(items.begin(), items.end(), [id](const auto& i) { return i->id() == id; });
    if (it == items.end()) return;
    auto item = std::move(*it);
    items.erase(it);
    layer(ctx).disposeItem(std::move(item));
}

void OverlayLayer::clearSlot(bool callOnDispose)
{
    // The callback is moved out and the edges are reset before it runs, so a callback that calls
    // into the layer does not find itself there and run twice.
    auto onDispose = std::move(m_slotEdges.onDispose);
    m_slotEdges = {};
    if (callOnDispose && onDispose) onDispose();
    if (QWidget* w = m_slot) {
        m_slot = nullptr;
        // The delete waits for a scheduled call, so a widget whose own event handler started the
        // removal outlives that handler. If it is destroyed earlier the QPointer is null and the
        // delete does nothing.
        m_ctx.scheduler().after(0, [p = QPointer<QWidget>(w)] { delete p.data(); });
        w->hide();
    }
}

void OverlayLayer::removeWidget(TKD::UiContext& ctx, QWidget* widget)
{
    auto& l = layer(ctx);
    // A null widget must not match, because an item whose content was already destroyed also
    // reports null.
    const auto it = std::find_if(l.m_items.begin(), l.m_items.end(),
                                 [widget](const auto& i) { return widget && i->widget() == widget; });
    if (it != l.m_items.end()) {
        auto item = std::move(*it);
        l.m_items.erase(it);
        l.disposeItem(std::move(item));
        return;
    }
    // The slot does not go through disposeItem, so the change is announced here.
    if (widget && l.m_slot == widget) {
        l.clearSlot(true);
        l.onChanged();
    }
}

void OverlayLayer::removeTopItem(TKD::UiContext& ctx)
{
    auto& l = layer(ctx);
    // Items go before the slot, which is drawn only while the list is empty. One call removes one
    // thing, and the tooltip is left alone.
    if (!l.m_items.empty()) {
        auto item = std::move(l.m_items.back());
        l.m_items.pop_back();
        l.disposeItem(std::move(item));
        return;
    }
    if (!l.m_slot) return;
    l.clearSlot(true);
    l.onChanged();
}

void OverlayLayer::remove(TKD::UiContext& ctx, QWidget* widget)
{
    if (widget)
        removeWidget(ctx, widget);
    else
        removeTopItem(ctx);
}

void OverlayLayer::onItemChanged(TKD::UiContext& ctx, int64_t id)
{
    auto& l = layer(ctx);
    // An id that is no longer held is ignored, so a late call for a removed item causes no redraw.
    const bool known = (l.m_tooltip && l.m_tooltip->id() == id) ||
                       std::any_of(l.m_items.begin(), l.m_items.end(), [id](const auto& i) { return i->id() == id; });
    if (known) l.onChanged();
}

bool OverlayLayer::hasItem(TKD::UiContext& ctx)
{
    const auto& l = layer(ctx);
    return !l.m_items.empty() || l.m_tooltip || l.m_slot;
}

bool OverlayLayer::isShown(TKD::UiContext& ctx, const QWidget* widget)
{
    const auto& items = layer(ctx).m_items;
    return widget && std::any_of(items.begin(), items.end(), [widget](const auto& i) { return i->widget() == widget; });
}

int64_t OverlayLayer::lastEscapableId() const
{
    // Walks from the top down past items Escape may not close: with id 4 escapable and id 5 above
    // it not, the answer is 4.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if ((*it)->escapable()) return (*it)->id();
    return -1;
}

QSize OverlayLayer::windowSize() const
{
    QWidget* root = OverlayRoot::root(m_ctx);
    return root ? root->size() : QSize(0, 0);
}

int64_t OverlayLayer::showAt(TKD::UiContext& ctx, QPointF at, QWidget* widget)
{
    return pushed(ctx, std::make_unique<OverlayAtPosition>(nextId(ctx), at, widget));
}

int64_t OverlayLayer::showUnder(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* widget, double shiftY)
{
    return pushed(ctx, std::make_unique<OverlayUnderLeftItem>(nextId(ctx), std::move(anchor), widget, shiftY));
}

void OverlayLayer::showUnderRight(QWidget* anchor, QWidget* content)
{
    if (!anchor || !content) return;
    if (TKD::UiContext* ctx = OverlayRoot::contextOf(anchor)) {
        showUnderRight(*ctx, anchor, content);
        return;
    }
    // No overlay in this window yet: a plain child of the window.
    QWidget* window = anchor->window();
    // setParent leaves the widget hidden, so show comes last; adjustSize comes before move because
    // the left position is taken from the final width.
    content->setParent(window);
    content->adjustSize();
    const QPoint bottomRight = anchor->mapTo(window, QPoint(anchor->width(), anchor->height()));
    content->move(bottomRight.x() - content->width(), bottomRight.y());
    content->raise();
    content->show();
}

void OverlayLayer::showUnderRight(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* widget, double shift)
{
    pushItem(ctx, std::make_unique<OverlayUnderRightItem>(nextId(ctx), std::move(anchor), widget, shift, shift));
}

int64_t OverlayLayer::showUnderCenter(TKD::UiContext& ctx, int64_t id, OverlayAnchor anchor,
                                      std::function<void()> onDispose, QWidget* widget)
{
    return pushed(ctx, std::make_unique<OverlayUnderCenterItem>(idOr(ctx, id), std::move(anchor), widget,
                                                                std::move(onDispose)));
}

int64_t OverlayLayer::showUnderWithSameWidth(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* widget,
                                             std::function<void()> onDispose, double shiftY)
{
    return pushed(ctx, std::make_unique<LTROverlayUnderWithSomeWidth>(nextId(ctx), std::move(anchor), widget,
                                                                      std::move(onDispose), shiftY));
}

void OverlayLayer::show(TKD::UiContext& ctx, QWidget* widget, SlotEdges edges)
{
    auto& l = layer(ctx);
    // The outgoing callback runs even when the same widget is shown again. It is cleared right
    // after, so a later clearSlot cannot run it a second time.
    if (l.m_slotEdges.onDispose) l.m_slotEdges.onDispose(); // the old content is replaced
    l.m_slotEdges.onDispose = nullptr;
    // A widget shown again with new edges must not pass through clearSlot, which would schedule
    // its deletion.
    if (l.m_slot && l.m_slot != widget) l.clearSlot(false);
    l.takeWidget(widget);
    l.m_slot = widget;
    l.m_slotEdges = std::move(edges);
    l.m_slotCatcher = true;
    l.onChanged();
}

namespace {
// The anchor's window rectangle, none (and the panic) when it cannot be placed against.
std::optional<QRect> slotAnchor(TKD::UiContext& ctx, QWidget* anchor, const char* panic)
{
    QWidget* root = OverlayRoot::root(ctx);
    // A missing root and a destroyed anchor both come out as none here, so one check covers them.
    const auto r = OverlayAnchor(anchor).rectIn(root);
    if (!r) ctx.log.panic(panic);
    return r;
}
} // namespace

void OverlayLayer::showAtCenterOf(TKD::UiContext& ctx, QWidget* anchor, QWidget* widget)
{
    const auto a = slotAnchor(ctx, anchor, "showAtCenterOf: Fail get render box for control, or context not valid");
    // The caller gives widget up in either case, so when it cannot be placed it is deleted here.
    if (!a) return delete widget;
    // The anchor's centre goes in as left and top: x 100 and width 40 give left 120.
    show(ctx, widget,
         {a->x() + a->width() / 2.0, a->y() + a->height() / 2.0, std::nullopt, std::nullopt, true, nullptr});
}

void OverlayLayer::showLeftOf(TKD::UiContext& ctx, QWidget* anchor, std::function<void()> onDispose, QWidget* widget)
{
    const auto a = slotAnchor(ctx, anchor, "showLeftOf: Fail get render box for control, or context not valid");
    if (!a) return delete widget;
    const QSize W = layer(ctx).windowSize();
    // right counts from the window's right edge: in a window 800 wide an anchor at x 300 gives
    // 500, which is the anchor's left side.
    show(ctx, widget,
         {std::nullopt, double(a->y()), double(W.width() - a->x()), std::nullopt, false, std::move(onDispose)});
}

void OverlayLayer::showAboveLeft(TKD::UiContext& ctx, QWidget* anchor, QWidget* widget, std::function<void()> onDispose,
                                 double shiftX, double shiftY)
{
    const auto a = slotAnchor(ctx, anchor, "Fail get render box for control");
    if (!a) return delete widget;
    const QSize W = layer(ctx).windowSize();
    // bottom counts up from the window's lower edge: height 600, anchor y 400 and shiftY 10 give
    // 210, so a positive shiftY lifts the content off the anchor.
    show(ctx, widget,
         {a->x() + shiftX, std::nullopt, std::nullopt, W.height() - a->y() + shiftY, true, std::move(onDispose)});
}

void OverlayLayer::showAboveRight(TKD::UiContext& ctx, QWidget* anchor, std::function<void()> onDispose,
                                  QWidget* widget)
{
    const auto a = slotAnchor(ctx, anchor, "showAboveRight: Fail get render box for control, or context not valid");
    if (!a) return delete widget;
    const QSize W = layer(ctx).windowSize();
    // In a window 800 wide an anchor ending at 600 gives 130; one ending at 740 would give -10, so
    // 5 is used.
    const double right = std::max(5.0, double(W.width() - (a->x() + a->width()) - 70));
    show(ctx, widget,
         {std::nullopt, std::nullopt, right, double(W.height() - a->y() + 10), true, std::move(onDispose)});
}

void OverlayLayer::showTooltip(TKD::UiContext& ctx, std::unique_ptr<OverlayItem> item)
{
    auto& l = layer(ctx);
    // The new tooltip is in place before the old one is disposed, so the old one's callback and
    // the listeners see the new item. Both branches announce the change once, as disposeItem does
    // so itself.
    auto previous = std::move(l.m_tooltip);
    l.m_tooltip = std::move(item);
    if (previous)
        l.disposeItem(std::move(previous));
    else
        l.onChanged();
}

void OverlayLayer::hideTooltip(TKD::UiContext& ctx, int64_t id)
{
    auto& l = layer(ctx);
    // The id check keeps a late hide meant for an earlier tooltip from taking away the one that
    // replaced it.
    if (!l.m_tooltip || l.m_tooltip->id() != id) return;
    l.disposeItem(std::move(l.m_tooltip));
}

void OverlayLayer::updateTooltipWidget(TKD::UiContext& ctx, int64_t id, QWidget* widget)
{
    auto& l = layer(ctx);
    // The widget was handed over for a tooltip that has gone or been replaced, so nothing else
    // would own it.
    if (!l.m_tooltip || l.m_tooltip->id() != id) {
        delete widget;
        return;
    }
    l.m_tooltip->replaceContent(widget);
    l.onChanged();
}

OverlayItem* OverlayLayer::tooltip(TKD::UiContext& ctx)
{
    return layer(ctx).m_tooltip.get();
}

QWidget* OverlayLayer::defaultBox(QWidget* content)
{
    return new RoundBox(content, QMargins(8, 8, 8, 8), Style::popupBoxDecoration1());
}

QPointF OverlayLayer::toWindow(TKD::UiContext& ctx, const QWidget* w, QPointF local)
{
    QWidget* root = OverlayRoot::root(ctx);
    // Without a root or a widget the point comes back unmapped. Otherwise it is rounded to whole
    // pixels first, so 10.6 maps as 11.
    if (!root || !w) return local;
    return QPointF(root->mapFromGlobal(w->mapToGlobal(local.toPoint())));
}

} // namespace Tallik::Widgets
