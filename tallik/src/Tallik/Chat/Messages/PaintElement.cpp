/*
 * Boxes whose look is a callback: layout settles the size first, and paint hands that size to the
 * callback, so a stretched rule is drawn as wide as its row.
 */
#include "Tallik/Chat/Messages/PaintElement.h"

#include <QPainter>

namespace Tallik::Chat::Messages {

PaintElement::PaintElement(QSizeF size, Painter painter, bool stretch)
    : m_natural(size), m_painter(std::move(painter)), m_stretch(stretch)
{}

std::unique_ptr<PaintElement> PaintElement::rule(double h, double y, QColor color)
{
    return std::make_unique<PaintElement>(
        QSizeF(0, h), [y, color](QPainter& p, const QSizeF& s) { p.fillRect(QRectF(0, y, s.width(), 1), color); },
        true);
}

QSizeF PaintElement::layout(double width)
{
    setSize(m_stretch ? QSizeF(width, m_natural.height()) : m_natural);
    return size();
}

void PaintElement::paint(QPainter& p) const
{
    if (m_painter) {
        // Keeps the callback's pen, clip and transform from reaching the children painted next.
        p.save();
        m_painter(p, size());
        p.restore();
    }
    paintChildren(p);
}

} // namespace Tallik::Chat::Messages
