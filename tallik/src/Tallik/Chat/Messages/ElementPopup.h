#pragma once
// Tallik::Chat::Messages::ElementPopup: popups of the window's overlay anchored to an element of a
// history row (its rectangle as the row's host reports it), placed as the kit places them beside
// widgets. A missing anchor is logged at panic level, shows nothing and runs onDispose, so that
// whatever waits for the popup to close is released.
#include <QPointF>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace TKD {
class UiContext;
}
namespace Tallik::Chat::Elements {
class Element;
}

namespace Tallik::Chat::Messages {

class ElementPopup {
public:
    // The element's rectangle in the window's root coordinates; none when it is not on screen.
    static std::optional<QRect> rectInWindow(TKD::UiContext& ctx, const Elements::Element& anchor);
    // A global point in the window's root coordinates.
    static QPointF toWindow(TKD::UiContext& ctx, QPointF global);

    // Right edge at the anchor's left edge, top at its top.
    static void showLeftOf(TKD::UiContext& ctx, const Elements::Element& anchor, std::function<void()> onDispose,
                           QWidget* widget);
    // Bottom 10 px above the anchor's top, right edge 70 px right of its right edge (at least 5 px
    // from the window's right edge).
    static void showAboveRight(TKD::UiContext& ctx, const Elements::Element& anchor, std::function<void()> onDispose,
                               QWidget* widget);

    // A hover reaction that gives the element a white tooltip of content() as TooltipOwner gives
    // one to a widget: shown on entering, kept while the pointer moves into it, closed 250 ms after
    // the pointer left both. Placed at the element's rectangle when it opens. shownId, when given,
    // holds the overlay id of this tooltip while it is shown (-1 otherwise).
    static std::function<void(bool inside)> tooltip(TKD::UiContext& ctx, const Elements::Element& anchor,
                                                    std::function<QWidget*()> content, bool horizontal, bool forceEnd,
                                                    std::shared_ptr<int64_t> shownId = nullptr);
};

} // namespace Tallik::Chat::Messages
