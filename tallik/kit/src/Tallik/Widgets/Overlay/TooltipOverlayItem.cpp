#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/TooltipOverlayItem.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Overlay/ArrowBox.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

namespace Tallik::Widgets {

namespace {
constexpr int M = ArrowBox::kShadowMargin;
using Pos = ArrowBoxDecoration::ArrowPosition;

ArrowBoxDecoration decorationFor(Pos pos, qreal offset, QColor color)
{
    return ArrowBoxDecoration(offset, pos, 8, color, {{QColor::fromRgba(KitColors::shadow), 6}});
}
} // namespace

TooltipOverlayItem::TooltipOverlayItem(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* content, Direction direction,
                                       QColor color, bool forceEnd, std::function<void()> onDispose)
    : RelatedOverlayItem(OverlayLayer::nextId(ctx), std::move(anchor), nullptr, Placement::custom,
                         Flags{false, false, true, true}, std::move(onDispose)),
      m_ctx(ctx),
      m_direction(direction),
      m_color(color),
      m_forceEnd(forceEnd)
{
    setWidget(wrap(content));
}

TooltipOverlayItem::~TooltipOverlayItem()
{
    stopCloseTimer();
    if (ArrowBox* b = box()) { // the box outlives this part of the item
        b->onEnter = nullptr;
        b->onLeave = nullptr;
    }
}

QWidget* TooltipOverlayItem::wrap(QWidget* content)
{
    const Pos pos = m_direction == Direction::vertical ? Pos::topLeft : Pos::leftTop;
    auto* box = new ArrowBox(content, decorationFor(pos, 10, m_color), 8);
    box->setObjectName("tooltip");
    box->onEnter = [this] { onTooltipEnter(); };
    box->onLeave = [this] { onTooltipExit(); };
    return box;
}

void TooltipOverlayItem::replaceContent(QWidget* content)
{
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
    stopCloseTimer();
    m_timer = m_ctx.scheduler().after(kCloseMs, [this] {
        m_timer.reset();
        if (!m_ownerHovered && !m_tooltipHovered) OverlayLayer::hideTooltip(m_ctx, id());
    });
}

void TooltipOverlayItem::stopCloseTimer()
{
    if (m_timer) m_ctx.scheduler().cancel(*m_timer);
    m_timer.reset();
}

void TooltipOverlayItem::alignRelated(QRect a)
{
    const QSize box = (measured.isValid() ? measured : QSize(0, 0)) - QSize(2 * M, 2 * M);
    const int w = box.width(), h = box.height();
    const int W = windowSize.width(), H = windowSize.height();
    if (m_direction == Direction::vertical) {
        m_before = m_forceEnd || a.y() > 0.6 * H;
        const double base = a.x() - 10;
        if (w + base > W) m_shift = W - (w + 10) - base;
        place = {base + m_shift, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        if (m_before)
            place.bottom = H - (a.y() - 3);
        else
            place.top = a.y() + a.height() + 3;
        box_(m_before ? Pos::bottomLeft : Pos::topLeft, 10 + a.width() / 2.0 - m_shift);
    } else {
        m_before = m_forceEnd || a.x() > 0.6 * W;
        const double base = a.y() - 10;
        if (h + base > H - 10) m_shift = H - (h + 10) - base;
        place = {std::nullopt, base + m_shift, std::nullopt, std::nullopt, std::nullopt};
        if (m_before)
            place.right = W - (a.x() - 3);
        else
            place.left = a.x() + a.width() + 3;
        box_(m_before ? Pos::rightTop : Pos::leftTop, 10 + a.height() / 2.0 - m_shift);
    }
}

void TooltipOverlayItem::box_(ArrowBoxDecoration::ArrowPosition pos, double offset)
{
    if (ArrowBox* b = box()) b->setDecoration(decorationFor(pos, offset, m_color));
}

QRect TooltipOverlayItem::geometry() const
{
    const QSize full = measured.isValid() ? measured : QSize(2 * M, 2 * M);
    const double w = full.width() - 2 * M, h = full.height() - 2 * M;
    const int W = windowSize.width(), H = windowSize.height();
    const double left = place.left ? *place.left : W - place.right.value_or(0) - w;
    const double top = place.top ? *place.top : H - place.bottom.value_or(0) - h;
    return QRectF(left, top, w, h).toRect().adjusted(-M, -M, M, M);
}

} // namespace Tallik::Widgets
