#pragma once
// Tallik::Widgets::HorizontalTooltipOverlayItem: a tooltip right of its owner, or left of it when
// forced or when the owner's left lies beyond 60 % of the window width. Its top edge starts 10 above
// the owner and is shifted up once the box would come within 10 of the window's bottom; the arrow
// keeps pointing at the owner's middle.
#include "Tallik/Widgets/Overlay/TooltipOverlayItem.h"

namespace Tallik::Widgets {

class HorizontalTooltipOverlayItem : public TooltipOverlayItem {
public:
    HorizontalTooltipOverlayItem(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* content, QColor color,
                                 bool forceEnd, std::function<void()> onDispose);

protected:
    void alignRelated(QRect anchor) override;
};

} // namespace Tallik::Widgets
