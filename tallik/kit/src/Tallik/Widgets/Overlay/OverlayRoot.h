#pragma once
// Tallik::Widgets::OverlayRoot: the root widget of one window's content, over which the overlay
// layer and the route layer are laid. The app window fills it when it starts; until then popups
// keep their state but show nothing. Per window, in ctx.single<OverlayRoot>(). GUI thread only.
#include "Tallik/Widgets/Overlay/AppOverlay.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class OverlayRoot {
public:
    explicit OverlayRoot(TKD::UiContext& ctx) : m_ctx(ctx) {}
    ~OverlayRoot();

    // Lays the overlay over root (none: takes it away). The root's window gets the Escape filter.
    static void set(TKD::UiContext& ctx, QWidget* root);
    static QWidget* root(TKD::UiContext& ctx);
    // The context whose root holds w (w itself or an ancestor), or none.
    static TKD::UiContext* contextOf(const QWidget* w);

    // Called after each change of the overlay; the app window gives the focus back to its default
    // node once nothing is shown.
    std::function<void()> onOverlayChanged;

    AppOverlay* overlay() const { return m_overlay; }
    // The route layer's one page (the progress dialog, a full-window screen), kept above the
    // overlay; Escape while it is up runs onEscape (none: the key does nothing).
    void setRoute(QWidget* route, std::function<void()> onEscape = nullptr);
    QWidget* route() const { return m_route; }
    const std::function<void()>& routeEscape() const { return m_routeEscape; }
    // Overlay, then route, above every other child of the root.
    void raiseLayers();

private:
    TKD::UiContext& m_ctx;
    QPointer<QWidget> m_root;
    QPointer<AppOverlay> m_overlay;
    QPointer<QWidget> m_route;
    std::function<void()> m_routeEscape;
};

} // namespace Tallik::Widgets
