/*
 * Ties a window's root widget to its context and stacks the overlay and the route page over it.
 * set stores the context's address as a property on the root, and contextOf climbs from a widget
 * through its parents until it meets that property. A change of root clears the old property and
 * deletes the old overlay before the new ones are made.
 */
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Overlay/AppOverlay.h"

namespace Tallik::Widgets {

namespace {
constexpr const char* kContextProperty = "tallikUiContext";
}

OverlayRoot::~OverlayRoot()
{
    // The property holds a bare address, which contextOf would go on returning after the context
    // has ended.
    if (m_root) m_root->setProperty(kContextProperty, QVariant());
    delete m_overlay.data();
}

void OverlayRoot::set(TKD::UiContext& ctx, QWidget* root)
{
    auto& r = ctx.single<OverlayRoot>();
    if (r.m_root == root) return;
    if (r.m_root) r.m_root->setProperty(kContextProperty, QVariant());
    delete r.m_overlay.data();
    r.m_root = root;
    if (!root) return;
    root->setProperty(kContextProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&ctx)));
    r.m_overlay = new AppOverlay(ctx, root);
    r.raiseLayers();
}

QWidget* OverlayRoot::root(TKD::UiContext& ctx)
{
    return ctx.single<OverlayRoot>().m_root;
}

TKD::UiContext* OverlayRoot::contextOf(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kContextProperty);
        if (v.isValid()) return reinterpret_cast<TKD::UiContext*>(v.value<quintptr>());
    }
    return nullptr;
}

void OverlayRoot::setRoute(QWidget* route, std::function<void()> onEscape)
{
    m_route = route;
    m_routeEscape = route ? std::move(onEscape) : nullptr;
    raiseLayers();
}

void OverlayRoot::raiseLayers()
{
    // The widget raised last ends on top, so the route has to come second.
    if (m_overlay) m_overlay->raise();
    if (m_route) m_route->raise();
}

} // namespace Tallik::Widgets
