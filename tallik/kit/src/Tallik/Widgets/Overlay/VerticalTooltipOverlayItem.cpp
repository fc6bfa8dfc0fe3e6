/*
 * Picks the side of the owner, the horizontal shift and the arrow offset, and stores them for
 * geometry().
 */
#include "Tallik/Widgets/Overlay/VerticalTooltipOverlayItem.h"

namespace Tallik::Widgets {

VerticalTooltipOverlayItem::VerticalTooltipOverlayItem(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* content,
                                                       QColor color, bool forceEnd, std::function<void()> onDispose)
    : TooltipOverlayItem(ctx, std::move(anchor), content, color, forceEnd, ArrowBoxDecoration::ArrowPosition::topLeft,
                         std::move(onDispose))
{}

void VerticalTooltipOverlayItem::alignRelated(QRect a)
{
    const int w = boxSize().width();
    const int W = windowSize.width(), H = windowSize.height();
    m_before = forceEnd() || a.y() > 0.6 * H;
    // For an owner at x 700, 40 wide, a 200 wide box and a window of 800, base is 690, shift -100
    // and left 590.
    m_base = a.x() - 10;
    // The shift keeps its last value while the box fits.
    if (w + m_base > W) m_shift = W - (w + 10) - m_base;
    // The side can change between alignments, so the old distance must not linger.
    m_near.reset();
    m_far.reset();
    if (m_before)
        m_far = H - (a.y() - 3);
    else
        m_near = a.y() + a.height() + 3;
    place = {m_base + m_shift, m_near, std::nullopt, m_far, std::nullopt};
    // Subtracting the shift cancels the box's move: in that example 10 + 20 + 100 is 130, and 590
    // + 130 is the owner's middle, 720.
    setArrow(m_before ? ArrowBoxDecoration::ArrowPosition::bottomLeft : ArrowBoxDecoration::ArrowPosition::topLeft,
             10 + a.width() / 2.0 - m_shift);
}

} // namespace Tallik::Widgets
