#pragma once
// Tallik::Widgets::TooltipOverlayItem: the tooltip slot's item: the content in an arrow box placed
// below/above (vertical) or right/left (horizontal) of its owner, shifted to stay inside the
// window with the arrow still at the owner's middle. It closes 250 ms after the pointer has left
// both the owner and the tooltip.
#include "Tallik/Widgets/Overlay/ArrowBoxDecoration.h"
#include "Tallik/Widgets/Overlay/RelatedOverlayItem.h"

#include <QColor>

#include <optional>

namespace Tallik::Widgets {

class ArrowBox;

class TooltipOverlayItem : public RelatedOverlayItem {
public:
    enum class Direction { vertical, horizontal };
    static constexpr int kCloseMs = 250;

    TooltipOverlayItem(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* content, Direction direction, QColor color,
                       bool forceEnd, std::function<void()> onDispose);
    ~TooltipOverlayItem() override;

    void onOwnerEnter();
    void onOwnerExit();
    void onTooltipEnter();
    void onTooltipExit();
    bool closing() const { return m_timer.has_value(); }
    // Wraps new content in the arrow box.
    void replaceContent(QWidget* content) override;

    bool before() const { return m_before; }
    double shift() const { return m_shift; }
    ArrowBox* box() const;
    QRect geometry() const override;

protected:
    void alignRelated(QRect anchor) override;

private:
    void startCloseTimer();
    void stopCloseTimer();
    QWidget* wrap(QWidget* content);
    void box_(ArrowBoxDecoration::ArrowPosition pos, double offset);

    TKD::UiContext& m_ctx;
    Direction m_direction;
    QColor m_color;
    bool m_forceEnd;
    bool m_ownerHovered = true;
    bool m_tooltipHovered = false;
    std::optional<uint64_t> m_timer;
    bool m_before = false;
    double m_shift = 0;
};

} // namespace Tallik::Widgets
