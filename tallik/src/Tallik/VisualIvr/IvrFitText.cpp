/*
 * Draws one line of text at a pixel size worked out anew on each paint from the current width, so
 * no resize handling is needed. The size hints use the unshrunk font.
 */
#include "Tallik/VisualIvr/IvrFitText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Tallik::VisualIvr {

IvrFitText::IvrFitText(QString text, QFont font, QColor color, Qt::Alignment align, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_font(std::move(font)), m_color(color), m_align(align)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int IvrFitText::fittedPixelSize() const
{
    const int full = m_font.pixelSize() > 0 ? m_font.pixelSize() : 16;
    const qreal natural = QFontMetricsF(m_font).horizontalAdvance(m_text);
    if (natural <= width() || natural <= 0) return full;
    // Scales in proportion and rounds down: a 20 px font whose text needs 200 px gets 15 px in a
    // width of 150. The floor of 1 keeps the size valid for setPixelSize.
    return std::max(1, int(full * width() / natural));
}

QSize IvrFitText::sizeHint() const
{
    const QFontMetrics m(m_font);
    return {m.horizontalAdvance(m_text), m.height()};
}

QSize IvrFitText::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the widget below its text, which is when shrinking sets in.
    return {0, QFontMetrics(m_font).height()};
}

void IvrFitText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = m_font;
    f.setPixelSize(fittedPixelSize());
    p.setFont(f);
    p.setPen(m_color);
    p.drawText(rect(), int(m_align), m_text);
}

} // namespace Tallik::VisualIvr
