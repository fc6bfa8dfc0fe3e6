#pragma once
// Tallik::Widgets::VerticalTooltipOverlayItem: a tooltip below its owner, or above it when forced or
// when the owner's top lies below 60 % of the window height. Its left edge starts 10 left of the
// owner and is shifted left to end 10 inside a window it would cross; the arrow keeps pointing at
// the owner's middle.
#include "Tallik/Widgets/Overlay/TooltipOverlayItem.h"

namespace Tallik::Widgets {

class VerticalTooltipOverlayItem : public TooltipOverlayItem {
public:
    VerticalTooltipOverlayItem(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* content, QColor color, bool forceEnd,
                               std::function<void()> onDispose);

protected:
    void alignRelated(QRect anchor) override;
};

} // namespace Tallik::Widgets
