/*
 * Keeps the whole text in m_full and puts a shortened copy into the QLabel. Each resize elides
 * afresh from m_full, so a label that grows again regains its text.
 */
#include "Tallik/Widgets/Text/ElidedLabel.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPalette>
#include <QResizeEvent>

#include <cmath>

namespace Tallik::Widgets {

ElidedLabel::ElidedLabel(const QString& text, const QFont& font, QColor color, QWidget* parent)
    : QLabel(text, parent), m_full(text)
{
    // Without this QLabel would guess the format and could render text that looks like markup as
    // rich text.
    setTextFormat(Qt::PlainText);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
    setWordWrap(false);
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    // The exact advance rounded up: a width rounded down would end the whole text in an ellipsis.
    const int advance = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_full)));
    return {advance + m.left() + m.right() + 2 * margin(), QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label below its text, which is when eliding sets in.
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    const int room = contentsRect().width();
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, room);
    // setText() can trigger a new layout pass, so an unchanged result is not set again.
    if (shown != text()) setText(shown);
}

} // namespace Tallik::Widgets
