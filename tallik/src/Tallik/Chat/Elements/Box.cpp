#include "Tallik/Chat/Elements/Box.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tallik::Chat::Elements {

QSizeF Box::layout(double width)
{
    const double inner = std::max(0.0, width - m_style.horizontal());
    const QSizeF content = layoutContent(inner);
    const QPointF shift(m_style.padding.left(), m_style.padding.top());
    for (auto& child : m_children) child->setPos(child->pos() + shift);
    double w = content.width() + m_style.horizontal();
    if (m_fillWidth) w = std::max(w, width);
    const QSizeF size(std::min(w, std::max(width, 0.0)), content.height() + m_style.vertical());
    setSize(size);
    return size;
}

void Box::paint(QPainter& painter) const
{
    const QRectF bounds(QPointF(0, 0), size());
    m_style.paintBackground(painter, bounds);
    if (m_style.clip) {
        painter.save();
        painter.setClipPath(m_style.shape(bounds), Qt::IntersectClip);
        paintChildren(painter);
        painter.restore();
    } else {
        paintChildren(painter);
    }
    m_style.paintBorder(painter, bounds);
}

} // namespace Tallik::Chat::Elements
