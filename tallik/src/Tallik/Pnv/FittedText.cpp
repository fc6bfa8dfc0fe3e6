/*
 * Measures the text at its natural size and, when the widget is narrower, paints it through a
 * scaled painter instead of a smaller font; sizeHint asks for the natural width, while
 * minimumSizeHint lets a layout go below it.
 */
#include "Tallik/Pnv/FittedText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Pnv {

FittedText::FittedText(const QString& text, const Widgets::TextLook& look, QWidget* parent)
    : QWidget(parent), m_text(text), m_look(look)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FittedText::sizeHint() const
{
    const QFontMetricsF fm(m_look.font());
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.height())));
}

QSize FittedText::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

qreal FittedText::scale() const
{
    const qreal natural = QFontMetricsF(m_look.font()).horizontalAdvance(m_text);
    // Text 200 wide in a widget of 150 gives 0.75; empty text has width 0 and is never divided by.
    return natural > width() && natural > 0 ? std::max<qreal>(0, width() / natural) : 1.0;
}

void FittedText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(m_look.font());
    p.setPen(QColor::fromRgba(m_look.color));
    const qreal s = scale();
    const QFontMetricsF fm(m_look.font());
    const qreal w = fm.horizontalAdvance(m_text) * s;
    // End-aligned, vertically centred.
    p.translate(width() - w, (height() - fm.height() * s) / 2);
    p.scale(s, s);
    // drawText places the baseline, hence the ascent as y.
    p.drawText(QPointF(0, fm.ascent()), m_text);
}

} // namespace Tallik::Pnv
