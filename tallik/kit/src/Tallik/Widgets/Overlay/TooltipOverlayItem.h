#pragma once
// Tallik::Widgets::TooltipOverlayItem: the tooltip slot's item: the content in an arrow box against
// its owner. It closes 250 ms after the pointer has left both the owner and the tooltip. Where the
// box goes and where its arrow sits is the direction's subclass's (VerticalTooltipOverlayItem,
// HorizontalTooltipOverlayItem).
#include "Tallik/Widgets/Overlay/ArrowBoxDecoration.h"
#include "Tallik/Widgets/Overlay/RelatedOverlayItem.h"

#include <QColor>

#include <memory>
#include <optional>

namespace Tallik::Widgets {

class ArrowBox;

class TooltipOverlayItem : public RelatedOverlayItem {
public:
    enum class Direction { vertical, horizontal };
    static constexpr int kCloseMs = 250;

    // The direction's item: vertical below or above the owner, horizontal right or left of it.
    static std::unique_ptr<TooltipOverlayItem> create(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* content,
                                                      Direction direction, QColor color, bool forceEnd,
                                                      std::function<void()> onDispose);
    ~TooltipOverlayItem() override;

    void onOwnerEnter();
    void onOwnerExit();
    void onTooltipEnter();
    void onTooltipExit();
    bool closing() const { return m_timer.has_value(); }
    // Wraps new content in the arrow box.
    void replaceContent(QWidget* content) override;

    QColor color() const { return m_color; }
    // Placed above (vertical) or left of (horizontal) the owner whatever its place.
    bool forceEnd() const { return m_forceEnd; }
    // Above (vertical) or left of (horizontal) the owner.
    bool before() const { return m_before; }
    // The left (vertical) or top (horizontal) edge before the shift.
    double base() const { return m_base; }
    // How far the box is moved to stay inside the window; kept while it fits.
    double shift() const { return m_shift; }
    // Distances from the window's top and bottom (vertical) or left and right (horizontal) edges;
    // one of the two is set.
    std::optional<double> nearEdge() const { return m_near; }
    std::optional<double> farEdge() const { return m_far; }
    ArrowBox* box() const;
    QRect geometry() const override;

protected:
    TooltipOverlayItem(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* content, QColor color, bool forceEnd,
                       ArrowBoxDecoration::ArrowPosition initialArrow, std::function<void()> onDispose);

    // The measured box, without its shadow margins.
    QSize boxSize() const;
    // The shadow margins of the box as now pointed (none on the arrow's side).
    QMargins shadowMargins() const;
    // Points the box's arrow: its side and end, and the tip's distance from that end.
    void setArrow(ArrowBoxDecoration::ArrowPosition position, double offset);

    // Set by the direction's alignment.
    bool m_before = false;
    double m_base = 0;
    double m_shift = 0;
    std::optional<double> m_near;
    std::optional<double> m_far;

private:
    void startCloseTimer();
    void stopCloseTimer();
    QWidget* wrap(QWidget* content);

    TKD::UiContext& m_ctx;
    QColor m_color;
    bool m_forceEnd;
    ArrowBoxDecoration::ArrowPosition m_arrow;
    double m_arrowOffset = 10;
    bool m_ownerHovered = true;
    bool m_tooltipHovered = false;
    std::optional<uint64_t> m_timer;
};

} // namespace Tallik::Widgets
