/*
 * Paints a circle, an optional border and a caller-supplied icon, and leaves the presses to a Link
 * attached in the constructor. Both public constructors share a private one for the look and then
 * choose how the link is attached. Shadows are held by the widget's graphics effect, not by a
 * field, so boxShadows() reads them back from there.
 */
#include "Tallik/Widgets/Controls/RoundLink.h"

#include <QPainter>

#include <utility>

namespace Tallik::Widgets {

// m_link is not set here: the delegating constructor must assign it before disabled() reads it.
RoundLink::RoundLink(Unlinked, int size, QColor background, IconPainter icon, QWidget* parent)
    : QWidget(parent), m_background(background), m_icon(std::move(icon))
{
    setFixedSize(size, size);
}

RoundLink::RoundLink(int size, QColor background, IconPainter icon, std::function<void()> onTap, bool disabled,
                     QWidget* parent, std::function<void(QPointF)> onContextMenu)
    : RoundLink(Unlinked{}, size, background, std::move(icon), parent)
{
    m_link = Link::attach(this, {std::move(onTap), std::move(onContextMenu), disabled, nullptr, nullptr});
}

RoundLink::RoundLink(TKD::UiContext& ctx, std::shared_ptr<PointerState> state, int size, QColor background,
                     IconPainter icon, std::function<void()> onTap, bool disabled, QWidget* parent,
                     std::function<void(QPointF)> onContextMenu)
    : RoundLink(Unlinked{}, size, background, std::move(icon), parent)
{
    Link::Options options{std::move(onTap), std::move(onContextMenu), disabled, nullptr, nullptr};
    // A null state falls back to the attach without the context. The state is tested before it is
    // moved.
    m_link =
        state ? Link::attach(ctx, this, std::move(options), std::move(state)) : Link::attach(this, std::move(options));
}

void RoundLink::setBorder(QColor color, qreal width)
{
    m_border = color;
    m_borderWidth = width;
    update();
}

// Qt deletes the effect that a new one replaces, so a non-empty list also displaces an effect of
// the caller's.
void RoundLink::setBoxShadows(std::vector<CircleShadow> shadows)
{
    if (!shadows.empty())
        setGraphicsEffect(new CircleShadowEffect(std::move(shadows), this));
    else if (dynamic_cast<CircleShadowEffect*>(graphicsEffect()))
        setGraphicsEffect(nullptr); // another effect of the caller's stays
}

std::vector<CircleShadow> RoundLink::boxShadows() const
{
    const auto* effect = dynamic_cast<const CircleShadowEffect*>(graphicsEffect());
    return effect ? effect->shadows() : std::vector<CircleShadow>{};
}

void RoundLink::setIcon(IconPainter icon)
{
    m_icon = std::move(icon);
    update();
}

void RoundLink::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the border on each side keeps the stroke inside the widget: a border of 2 on a size of
    // 40 gives a 38-wide circle.
    const qreal inset = m_borderWidth / 2;
    const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_background.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_background);
        p.drawEllipse(circle);
    }
    if (m_borderWidth > 0) {
        p.setPen(QPen(m_border, m_borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
    }
    // The icon gets the whole square, not the inset circle, and a painter still carrying the pen
    // and brush set above.
    if (m_icon) m_icon(p, QRectF(rect()));
}

} // namespace Tallik::Widgets
