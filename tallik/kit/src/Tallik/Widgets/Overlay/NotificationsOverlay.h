#pragma once
// Tallik::Widgets::NotificationsOverlay: the notifications popup: under its anchor at the
// anchor's left edge and width, shiftY below, not measured; its content is at most three quarters
// of the height from its top to the bottom of the window, worked out again on every alignment.
#include "Tallik/Widgets/Overlay/LTWOverlayUnderWithSomeWidth.h"

namespace Tallik::Widgets {

class NotificationsOverlay : public LTWOverlayUnderWithSomeWidth {
public:
    NotificationsOverlay(int64_t id, OverlayAnchor anchor, std::function<void()> onDispose, QWidget* content,
                         double shiftY);

    QRect geometry() const override;
};

} // namespace Tallik::Widgets
