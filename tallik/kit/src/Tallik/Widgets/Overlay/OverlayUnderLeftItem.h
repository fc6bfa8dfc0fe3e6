#pragma once
// Tallik::Widgets::OverlayUnderLeftItem: a popup under its anchor, left edges aligned, shiftY below;
// measured, then moved in from the right and bottom edges when it would cross them.
#include "Tallik/Widgets/Overlay/LTOverlayItem.h"
#include "Tallik/Widgets/Overlay/RelatedOverlayItem.h"

namespace Tallik::Widgets {

class OverlayUnderLeftItem : public LTOverlayItem<RelatedOverlayItem> {
public:
    OverlayUnderLeftItem(int64_t id, OverlayAnchor anchor, QWidget* widget, double shiftY = 10,
                         std::function<void()> onDispose = nullptr);

    static constexpr double shiftX = 0;
    const double shiftY;

protected:
    void alignRelated(QRect anchor) override;
};

} // namespace Tallik::Widgets
