/*
 * Paints a filled circle with the icon over it, and hands the tap callback and the disabled flag
 * to an attached Link.
 */
#include "Tallik/Widgets/RoundLink.h"

#include <QPainter>

namespace Tallik::Widgets {

RoundLink::RoundLink(int size, QColor background, IconPainter icon, std::function<void()> onTap, bool disabled,
                     QWidget* parent)
    : QWidget(parent), m_background(background), m_icon(std::move(icon))
{
    setFixedSize(size, size);
    m_link = Link::attach(this, {std::move(onTap), nullptr, disabled, nullptr, nullptr});
}

void RoundLink::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A fully transparent background leaves the icon alone.
    if (m_background.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_background);
        p.drawEllipse(QRectF(rect()));
    }
    // The icon painter gets the whole square, so any margin is its own to keep.
    if (m_icon) m_icon(p, QRectF(rect()));
}

} // namespace Tallik::Widgets
