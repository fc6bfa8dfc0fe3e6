/*
 * Places a tooltip beside its owner, choosing the side and the vertical shift at each alignment
 * and passing both on to the arrow.
 */
#include "Tallik/Widgets/Overlay/HorizontalTooltipOverlayItem.h"

namespace Tallik::Widgets {

HorizontalTooltipOverlayItem::HorizontalTooltipOverlayItem(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* content,
                                                           QColor color, bool forceEnd, std::function<void()> onDispose)
    : TooltipOverlayItem(ctx, std::move(anchor), content, color, forceEnd, ArrowBoxDecoration::ArrowPosition::leftTop,
                         std::move(onDispose))
{}

void HorizontalTooltipOverlayItem::alignRelated(QRect a)
{
    const int h = boxSize().height();
    const int W = windowSize.width(), H = windowSize.height();
    m_before = forceEnd() || a.x() > 0.6 * W;
    // In a window 600 high, an owner at 560 gives a base of 550. A box 100 high then needs a shift
    // of -60 and spans 490 to 590.
    m_base = a.y() - 10;
    // The shift keeps its last value while the box fits.
    if (h + m_base > H - 10) m_shift = H - (h + 10) - m_base;
    // Both edges are cleared first, so that a change of side does not leave the old edge set as
    // well.
    m_near.reset();
    m_far.reset();
    if (m_before)
        m_far = W - (a.x() - 3);
    else
        m_near = a.x() + a.width() + 3;
    place = {m_near, m_base + m_shift, m_far, std::nullopt, std::nullopt};
    // The offset counts from the box's top, so an upward shift lengthens it: an owner 40 high
    // gives 30 unshifted and 90 at a shift of -60.
    setArrow(m_before ? ArrowBoxDecoration::ArrowPosition::rightTop : ArrowBoxDecoration::ArrowPosition::leftTop,
             10 + a.height() / 2.0 - m_shift);
}

} // namespace Tallik::Widgets
