#include "Tallik/Utils/CustomTextPainter.h"

#include <QPainter>
#include <QTextOption>

namespace Tallik::Utils {

void CustomTextPainter::paint(QPainter& painter) const
{
    if (m_layout) m_layout->draw(&painter, QPointF(0, 0));
}

bool CustomTextPainter::shouldRepaint(const CustomTextPainter* previous) const
{
    if (!previous) return true;
    const QTextLayout* a = m_layout.get();
    const QTextLayout* b = previous->m_layout.get();
    if (!a || !b) return a != b;
    const QRectF ra = a->boundingRect(), rb = b->boundingRect();
    return a->text() != b->text() || m_maxLines != previous->m_maxLines ||
           a->textOption().textDirection() != b->textOption().textDirection() || ra.width() != rb.width() ||
           ra.height() != rb.height();
}

} // namespace Tallik::Utils
