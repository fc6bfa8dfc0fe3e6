#include "Tallik/Chat/Messages/ElementPopup.h"

#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include "TKD/UiContext.h"

#include <QWidget>

#include <algorithm>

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
    const double right = std::max(5.0, double(W.width() - (a->x() + a->width()) - 70));
    OverlayLayer::show(ctx, widget,
                       {std::nullopt, std::nullopt, right, double(W.height() - a->y() + 10), true,
                        std::move(onDispose)});
}

} // namespace Tallik::Chat::Messages
