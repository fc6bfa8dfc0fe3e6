#pragma once
// Tallik::Widgets::RelatedOverlayItem: a popup placed against an anchor. Each alignment looks the
// anchor up again, so the popup follows it; once the anchor is gone the popup keeps its last place.
#include "Tallik/Widgets/Overlay/OverlayAnchor.h"
#include "Tallik/Widgets/Overlay/OverlayItem.h"

namespace Tallik::Widgets {

class RelatedOverlayItem : public OverlayItem {
public:
    // The placements of the layer's anchored operations.
    enum class Placement {
        underLeft,         // left edges aligned, shiftY below
        underRight,        // right edges aligned, shift right and below
        underCenter,       // centred, 10 below
        underSameWidthLTR, // anchor's left and right edges, shiftY below
        underSameWidthLTW, // anchor's left edge and width, shiftY below, not measured
        custom,            // a subclass's alignRelated
    };

    RelatedOverlayItem(int64_t id, OverlayAnchor anchor, QWidget* widget, Placement placement, Flags flags,
                       std::function<void()> onDispose, double shiftX = 0, double shiftY = 0);

    void align(TKD::UiContext& ctx) override;
    bool anchorFound() const { return m_found; }
    QRect anchorRect() const { return m_anchor; }

protected:
    // Places the item against the anchor's window rectangle.
    virtual void alignRelated(QRect anchor);

private:
    OverlayAnchor m_relatedTo;
    Placement m_placement;
    double m_shiftX, m_shiftY;
    QRect m_anchor;
    bool m_found = false;
};

} // namespace Tallik::Widgets
