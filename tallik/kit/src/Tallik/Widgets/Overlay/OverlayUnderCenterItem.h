#pragma once
// Tallik::Widgets::OverlayUnderCenterItem: a popup centred under its anchor, 10 below it; measured, then
// moved in from the right and bottom edges when it would cross them.
#include "Tallik/Widgets/Overlay/LTOverlayItem.h"
#include "Tallik/Widgets/Overlay/RelatedOverlayItem.h"

namespace Tallik::Widgets {

class OverlayUnderCenterItem : public LTOverlayItem<RelatedOverlayItem> {
public:
    static constexpr double kGap = 10;

    OverlayUnderCenterItem(int64_t id, OverlayAnchor anchor, QWidget* widget,
                           std::function<void()> onDispose = nullptr);

protected:
    void alignRelated(QRect anchor) override;
};

} // namespace Tallik::Widgets
