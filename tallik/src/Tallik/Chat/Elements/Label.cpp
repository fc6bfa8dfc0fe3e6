#include "Tallik/Chat/Elements/Label.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tallik::Chat::Elements {

Label::Label(QString text, QFont font, QColor color, bool wrap)
    : m_text(std::move(text)), m_font(std::move(font)), m_color(color), m_wrap(wrap)
{}

void Label::setText(QString text)
{
    if (text == m_text) return;
    m_text = std::move(text);
    relayout();
}

QSizeF Label::layout(double width)
{
    const QFontMetricsF fm(m_font);
    width = std::max(0.0, width);
    QSizeF s;
    if (m_wrap) {
        m_shown = m_text;
        const QRectF r =
            fm.boundingRect(QRectF(0, 0, width, std::numeric_limits<double>::max() / 4), Qt::TextWordWrap, m_text);
        s = QSizeF(std::min(width, std::ceil(r.width())), std::ceil(std::max(r.height(), fm.height())));
    } else {
        m_shown = fm.horizontalAdvance(m_text) <= width ? m_text : fm.elidedText(m_text, Qt::ElideRight, width);
        s = QSizeF(std::min(width, std::ceil(fm.horizontalAdvance(m_shown))), std::ceil(fm.height()));
    }
    setSize(s);
    return s;
}

void Label::paint(QPainter& painter) const
{
    painter.save();
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawText(QRectF(QPointF(0, 0), size()), m_wrap ? Qt::TextWordWrap : Qt::TextSingleLine, m_shown);
    painter.restore();
}

} // namespace Tallik::Chat::Elements
