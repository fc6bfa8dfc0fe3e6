#pragma once
// Tallik::Widgets::RelatedOverlayItem: a popup placed against an anchor. Each alignment looks the
// anchor up again, so the popup follows it; once the anchor is gone the popup keeps its last place.
#include "Tallik/Widgets/Overlay/OverlayAnchor.h"
#include "Tallik/Widgets/Overlay/OverlayItem.h"

namespace Tallik::Widgets {

class RelatedOverlayItem : public OverlayItem {
public:
    RelatedOverlayItem(int64_t id, OverlayAnchor anchor, QWidget* widget, Flags flags, std::function<void()> onDispose);

    void align(TKD::UiContext& ctx) override;
    bool anchorFound() const { return m_found; }
    QRect anchorRect() const { return m_anchor; }

protected:
    // Places the item against the anchor's window rectangle; each kind has its rule.
    virtual void alignRelated(QRect anchor) = 0;
    // The measured size, zero before (or without) the measuring pass.
    QSize measuredOrZero() const { return measured.isValid() ? measured : QSize(0, 0); }

private:
    OverlayAnchor m_relatedTo;
    QRect m_anchor;
    bool m_found = false;
};

} // namespace Tallik::Widgets
