/*
 * Places overlay popups and hover tooltips next to a chat element, which is not a widget and so
 * has to be located through its host. The element's global rectangle is mapped into the overlay
 * root, and the popup's distances from the window edges are computed from that. The popup
 * functions share one path for an anchor that cannot be located, which disposes of the widget and
 * tells the caller. The tooltip function returns a handler that finds its own open tooltip by a
 * shared id.
 */
#include "Tallik/Chat/Messages/ElementPopup.h"

#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Overlay/TooltipOverlayItem.h"

#include "TKD/UiContext.h"

#include <QWidget>

#include <algorithm>
#include <memory>

namespace Tallik::Chat::Messages {

using Widgets::OverlayLayer;

std::optional<QRect> ElementPopup::rectInWindow(TKD::UiContext& ctx, const Elements::Element& anchor)
{
    Elements::ElementHost* host = anchor.host();
    QWidget* root = Widgets::OverlayRoot::root(ctx);
    if (!host || !root) return std::nullopt;
    const QRectF g = host->globalRect(anchor);
    if (g.isEmpty()) return std::nullopt;
    return QRect(root->mapFromGlobal(g.topLeft().toPoint()), g.size().toSize());
}

QPointF ElementPopup::toWindow(TKD::UiContext& ctx, QPointF global)
{
    QWidget* root = Widgets::OverlayRoot::root(ctx);
    return root ? QPointF(root->mapFromGlobal(global.toPoint())) : global;
}

namespace {
// Takes onDispose by reference so that the caller can still move it into the overlay when the
// anchor is found. On failure the widget is deleted before onDispose runs, and the caller must
// then touch neither.
std::optional<QRect> anchorOr(TKD::UiContext& ctx, const Elements::Element& anchor, const char* panic,
                              std::function<void()>& onDispose, QWidget* widget)
{
    auto r = ElementPopup::rectInWindow(ctx, anchor);
    if (!r) {
        ctx.log.panic(panic);
        delete widget;
        if (onDispose) onDispose();
    }
    return r;
}
QSize windowSize(TKD::UiContext& ctx)
{
    QWidget* root = Widgets::OverlayRoot::root(ctx);
    return root ? root->size() : QSize();
}
} // namespace

void ElementPopup::showLeftOf(TKD::UiContext& ctx, const Elements::Element& anchor, std::function<void()> onDispose,
                              QWidget* widget)
{
    const auto a =
        anchorOr(ctx, anchor, "showLeftOf: Fail get render box for control, or context not valid", onDispose, widget);
    if (!a) return;
    const QSize W = windowSize(ctx);
    // The right distance is counted from the window's right edge: in a 1000 px window an anchor at
    // x = 700 gives 300, so the popup ends where the anchor begins.
    OverlayLayer::show(ctx, widget,
                       {std::nullopt, double(a->y()), double(W.width() - a->x()), std::nullopt, false,
                        std::move(onDispose)});
}

void ElementPopup::showAboveRight(TKD::UiContext& ctx, const Elements::Element& anchor, std::function<void()> onDispose,
                                  QWidget* widget)
{
    const auto a = anchorOr(ctx, anchor, "showAboveRight: Fail get render box for control, or context not valid",
                            onDispose, widget);
    if (!a) return;
    const QSize W = windowSize(ctx);
    // In a 1000 px window an anchor from 700 to 750 gives 1000 - 750 - 70 = 180. One ending at 950
    // would give -20, which is raised to 5.
    const double right = std::max(5.0, double(W.width() - (a->x() + a->width()) - 70));
    OverlayLayer::show(ctx, widget,
                       {std::nullopt, std::nullopt, right, double(W.height() - a->y() + 10), true,
                        std::move(onDispose)});
}

std::function<void(bool)> ElementPopup::tooltip(TKD::UiContext& ctx, const Elements::Element& anchor,
                                                std::function<QWidget*()> content, bool horizontal, bool forceEnd,
                                                std::shared_ptr<int64_t> shownId)
{
    using Widgets::TooltipOverlayItem;
    if (!shownId) shownId = std::make_shared<int64_t>(-1);
    *shownId = -1;
    // The handler keeps a plain pointer, so the anchor must outlive every call that enters it.
    const Elements::Element* self = &anchor;
    return [&ctx, self, content = std::move(content), horizontal, forceEnd, shownId](bool inside) {
        auto* shown = static_cast<TooltipOverlayItem*>(OverlayLayer::tooltip(ctx));
        // The overlay's current tooltip may belong to another element, so it counts as ours only
        // when its id matches the stored one.
        if (shown && (*shownId < 1 || shown->id() != *shownId)) shown = nullptr;
        if (!inside) {
            if (shown) shown->onOwnerExit();
            return;
        }
        if (!shown) {
            QWidget* root = Widgets::OverlayRoot::root(ctx);
            const auto rect = rectInWindow(ctx, *self);
            if (!root || !rect) return;
            // The closing callback holds the id weakly: the tooltip may outlast the handler, and
            // there is then nothing to reset.
            std::weak_ptr<int64_t> id = shownId;
            auto item = TooltipOverlayItem::create(
                ctx, Widgets::OverlayAnchor(root, [r = *rect]() -> std::optional<QRect> { return r; }),
                content ? content() : nullptr,
                horizontal ? TooltipOverlayItem::Direction::horizontal : TooltipOverlayItem::Direction::vertical,
                Qt::white, forceEnd, [id] {
                    if (auto shared = id.lock()) *shared = -1;
                });
            *shownId = item->id();
            // The pointer is taken before the item is moved into the overlay, because it is needed
            // below.
            shown = item.get();
            OverlayLayer::showTooltip(ctx, std::move(item));
        }
        shown->onOwnerEnter();
    };
}

} // namespace Tallik::Chat::Messages
