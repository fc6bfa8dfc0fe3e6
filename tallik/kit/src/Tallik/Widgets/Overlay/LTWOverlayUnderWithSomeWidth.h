#pragma once
// Tallik::Widgets::LTWOverlayUnderWithSomeWidth: a popup under its anchor at the anchor's left edge and
// width, shiftY below, not measured (its height is the content's for that width). Made by its
// owner and pushed with OverlayLayer::pushItem.
#include "Tallik/Widgets/Overlay/LTWOverlayItem.h"
#include "Tallik/Widgets/Overlay/RelatedOverlayItem.h"

namespace Tallik::Widgets {

class LTWOverlayUnderWithSomeWidth : public LTWOverlayItem<RelatedOverlayItem> {
public:
    LTWOverlayUnderWithSomeWidth(int64_t id, OverlayAnchor anchor, std::function<void()> onDispose, QWidget* content,
                                 double shiftY);

    const double shiftY;

protected:
    void alignRelated(QRect anchor) override;
};

} // namespace Tallik::Widgets
