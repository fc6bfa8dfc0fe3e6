#pragma once
// Tallik::Widgets::Plain::Link: the reduced clickable wrapper of a few screens: the click cursor and
// a tap, nothing on the secondary button, no disabled state.
#include "Tallik/Widgets/Controls/PointerState.h"

#include <functional>
#include <memory>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets::Plain {

class Link {
public:
    static void attach(QWidget* target, std::function<void()> onTap);
    // Through the mouse listener with the control's own pointer state.
    static void attach(TKD::UiContext& ctx, QWidget* target, std::function<void()> onTap,
                       std::shared_ptr<PointerState> state);
};

} // namespace Tallik::Widgets::Plain
