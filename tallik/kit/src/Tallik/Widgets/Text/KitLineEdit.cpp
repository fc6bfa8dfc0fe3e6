/*
 * Paints the field's hint over the finished base painting while the text is empty; the hint's font
 * is worked out at paint time, so without a set base it follows the field's current font.
 */
#include "Tallik/Widgets/Text/KitLineEdit.h"

#include <QPainter>

#include <algorithm>

namespace Tallik::Widgets {

void KitLineEdit::setHint(const QString& hint, const QColor& color)
{
    m_hint = hint;
    m_hintColor = color;
    update();
}

void KitLineEdit::setHintBase(const QFont& base)
{
    m_hintBase = base;
    update();
}

QFont KitLineEdit::thinned(QFont base)
{
    // Weight 700 becomes 300; 400 would become 0 and is held at 100.
    base.setWeight(QFont::Weight(std::max<int>(QFont::Thin, base.weight() - 400)));
    return base;
}

QFont KitLineEdit::hintFont() const
{
    return thinned(m_hintBase.value_or(font()));
}

void KitLineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!text().isEmpty() || m_hint.isEmpty()) return;
    QPainter p(this);
    p.setFont(hintFont());
    p.setPen(m_hintColor);
    // The empty field's caret already accounts for margins and padding, so the area starts there.
    const QRect caret = cursorRect();
    const QRect area(caret.center().x(), 0, width() - caret.center().x(), height());
    p.drawText(area, int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine, m_hint);
}

} // namespace Tallik::Widgets
