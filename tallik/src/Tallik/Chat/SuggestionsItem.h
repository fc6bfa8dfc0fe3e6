#pragma once
// Tallik::Chat::SuggestionsItem: the overlay item of a compact picker's drop-down: it opens 10 px
// under its anchor (the picker), exactly as wide, and may use the height down to 20 px above the
// overlay's bottom; the content sits at its top left. It does not fix its own position, and leaves
// the focus, the Escape key and the clicks beside it to the picker, which closes it.
#include "Tallik/Widgets/Overlay/RelatedOverlayItem.h"

namespace Tallik::Chat {

class SuggestionsItem : public Widgets::RelatedOverlayItem {
public:
    static constexpr double kGap = 10;
    static constexpr double kBottomMargin = 20;

    SuggestionsItem(int64_t id, std::function<void()> onDispose, Widgets::OverlayAnchor anchor, QWidget* content);

    double left = 0;
    double top = 0;
    double width = 0;

    // As high as the content, at most down to kBottomMargin above the overlay's bottom: the room
    // beside and under a short list stays with the window below it.
    QRect geometry() const override;

protected:
    void alignRelated(QRect anchor) override;
};

} // namespace Tallik::Chat
