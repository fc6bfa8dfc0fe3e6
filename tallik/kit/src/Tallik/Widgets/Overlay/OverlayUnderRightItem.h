#pragma once
// Tallik::Widgets::OverlayUnderRightItem: a popup under its anchor, right edges aligned, then shifted by
// shiftX and shiftY; measured, then moved in from the right and bottom edges when it would cross them.
#include "Tallik/Widgets/Overlay/LTOverlayItem.h"
#include "Tallik/Widgets/Overlay/RelatedOverlayItem.h"

namespace Tallik::Widgets {

class OverlayUnderRightItem : public LTOverlayItem<RelatedOverlayItem> {
public:
    OverlayUnderRightItem(int64_t id, OverlayAnchor anchor, QWidget* widget, double shiftX = 0, double shiftY = 0,
                          std::function<void()> onDispose = nullptr);

    const double shiftX;
    const double shiftY;

protected:
    void alignRelated(QRect anchor) override;
};

} // namespace Tallik::Widgets
