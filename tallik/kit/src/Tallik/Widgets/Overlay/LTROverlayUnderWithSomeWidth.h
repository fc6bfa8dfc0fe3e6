#pragma once
// Tallik::Widgets::LTROverlayUnderWithSomeWidth: a popup under its anchor between the anchor's left and
// right edges, shiftY below; measured, then lifted to end 10 above the window bottom when it would
// cross it.
#include "Tallik/Widgets/Overlay/LTROverlayItem.h"
#include "Tallik/Widgets/Overlay/RelatedOverlayItem.h"

namespace Tallik::Widgets {

class LTROverlayUnderWithSomeWidth : public LTROverlayItem<RelatedOverlayItem> {
public:
    LTROverlayUnderWithSomeWidth(int64_t id, OverlayAnchor anchor, QWidget* widget,
                                 std::function<void()> onDispose = nullptr, double shiftY = 2);

    const double shiftY;

protected:
    void alignRelated(QRect anchor) override;
};

} // namespace Tallik::Widgets
