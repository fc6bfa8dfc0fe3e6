/*
 * Holds what both tooltip directions share: the arrow box around the content, the hover state with
 * its close timer, and the geometry. The subclass's alignRelated fills place and calls setArrow;
 * geometry() then turns place into a window rectangle that includes the shadow. Enter and leave
 * calls from the owner and from the box set two flags, and the timer runs only while both are
 * false.
 */
#include "Tallik/Widgets/Overlay/TooltipOverlayItem.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Overlay/ArrowBox.h"
#include "Tallik/Widgets/Overlay/HorizontalTooltipOverlayItem.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/VerticalTooltipOverlayItem.h"
#include "Tallik/Widgets/Theme/KitColors.h"

namespace Tallik::Widgets {

namespace {
using Pos = ArrowBoxDecoration::ArrowPosition;

ArrowBoxDecoration decorationFor(Pos pos, qreal offset, QColor color)
{
    return ArrowBoxDecoration(offset, pos, 8, color, {{QColor::fromRgba(KitColors::shadow), 6}});
}
} // namespace

TooltipOverlayItem::TooltipOverlayItem(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* content, QColor color,
                                       bool forceEnd, Pos initialArrow, std::function<void()> onDispose)
    : RelatedOverlayItem(OverlayLayer::nextId(ctx), std::move(anchor), nullptr, Flags{false, false, true, true},
                         std::move(onDispose)),
      m_ctx(ctx),
      m_color(color),
      m_forceEnd(forceEnd),
      m_arrow(initialArrow)
{
    // The base gets a null widget first because wrap() reads m_arrow, m_arrowOffset and m_color,
    // which are set only after the base is constructed.
    setWidget(wrap(content));
}

std::unique_ptr<TooltipOverlayItem> TooltipOverlayItem::create(TKD::UiContext& ctx, OverlayAnchor anchor,
                                                               QWidget* content, Direction direction, QColor color,
                                                               bool forceEnd, std::function<void()> onDispose)
{
    if (direction == Direction::horizontal)
        return std::make_unique<HorizontalTooltipOverlayItem>(ctx, std::move(anchor), content, color, forceEnd,
                                                              std::move(onDispose));
    return std::make_unique<VerticalTooltipOverlayItem>(ctx, std::move(anchor), content, color, forceEnd,
                                                        std::move(onDispose));
}

TooltipOverlayItem::~TooltipOverlayItem()
{
    // The pending callback captures this, so it must be cancelled before the item goes.
    stopCloseTimer();
    if (ArrowBox* b = box()) { // the box outlives this part of the item
        // Both callbacks capture this too; a leave event arriving after this point would otherwise
        // call into a destroyed item.
        b->onEnter = nullptr;
        b->onLeave = nullptr;
    }
}

QWidget* TooltipOverlayItem::wrap(QWidget* content)
{
    auto* box = new ArrowBox(content, decorationFor(m_arrow, m_arrowOffset, m_color), 8);
    box->setObjectName("tooltip");
    box->onEnter = [this] { onTooltipEnter(); };
    box->onLeave = [this] { onTooltipExit(); };
    return box;
}

void TooltipOverlayItem::replaceContent(QWidget* content)
{
    // The new box is built with the current arrow side and offset, and with fresh hover callbacks,
    // so it points as the old one did.
    setWidget(wrap(content));
}

ArrowBox* TooltipOverlayItem::box() const
{
    return static_cast<ArrowBox*>(widget());
}

void TooltipOverlayItem::onOwnerEnter()
{
    m_ownerHovered = true;
    stopCloseTimer();
}

void TooltipOverlayItem::onOwnerExit()
{
    m_ownerHovered = false;
    // Moving from the owner onto the tooltip can pass through a moment with neither hovered: the
    // timer starts here and onTooltipEnter() cancels it if the pointer arrives in time.
    if (!m_tooltipHovered) startCloseTimer();
}

void TooltipOverlayItem::onTooltipEnter()
{
    m_tooltipHovered = true;
    stopCloseTimer();
}

void TooltipOverlayItem::onTooltipExit()
{
    m_tooltipHovered = false;
    if (!m_ownerHovered) startCloseTimer();
}

void TooltipOverlayItem::startCloseTimer()
{
    // At most one close timer is pending, so a repeated exit restarts the full delay.
    stopCloseTimer();
    m_timer = m_ctx.scheduler().after(kCloseMs, [this] {
        // The id is spent once the timer fires; clearing it first makes closing() false and keeps
        // the destructor from cancelling it again.
        m_timer.reset();
        // Hiding may end this item's life, so nothing may follow it here.
        if (!m_ownerHovered && !m_tooltipHovered) OverlayLayer::hideTooltip(m_ctx, id());
    });
}

void TooltipOverlayItem::stopCloseTimer()
{
    if (m_timer) m_ctx.scheduler().cancel(*m_timer);
    m_timer.reset();
}

QMargins TooltipOverlayItem::shadowMargins() const
{
    return ArrowBox::shadowMargins(decorationFor(m_arrow, m_arrowOffset, m_color));
}

QSize TooltipOverlayItem::boxSize() const
{
    // The margins' sum along each axis is the same for every arrow of the item's direction.
    const QMargins m = shadowMargins();
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    // Before measuring, the margins stand in for the measured size and the result is zero rather
    // than negative.
    return (measured.isValid() ? measured : margins) - margins;
}

void TooltipOverlayItem::setArrow(Pos position, double offset)
{
    m_arrow = position;
    m_arrowOffset = offset;
    // The decoration carries the margins as well as the arrow, so shadowMargins() uses the same
    // position and offset stored above.
    if (ArrowBox* b = box()) b->setDecoration(decorationFor(position, offset, m_color));
}

QRect TooltipOverlayItem::geometry() const
{
    const QSize size = boxSize();
    const double w = size.width(), h = size.height();
    const int W = windowSize.width(), H = windowSize.height();
    // A set left wins; otherwise the edge is counted from the right. In a window 800 wide, right
    // 500 and a 100 wide box give left 200.
    const double left = place.left ? *place.left : W - place.right.value_or(0) - w;
    const double top = place.top ? *place.top : H - place.bottom.value_or(0) - h;
    const QMargins m = shadowMargins();
    // The box was placed without its shadow, so the rectangle grows by the margins to cover the
    // whole widget.
    return QRectF(left, top, w, h).toRect().adjusted(-m.left(), -m.top(), m.right(), m.bottom());
}

} // namespace Tallik::Widgets
