#pragma once
// Tallik::Widgets::DialogOverlayItem: a modal dialog of the overlay layer: it fills the window with
// its content centred; the layer puts the dimming barrier under the topmost one.
#include "Tallik/Widgets/Overlay/OverlayItem.h"

namespace Tallik::Widgets {

class DialogOverlayItem : public OverlayItem {
public:
    DialogOverlayItem(int64_t id, QWidget* widget, bool escapable, std::function<void()> onDispose);
    QRect geometry() const override;
};

} // namespace Tallik::Widgets
