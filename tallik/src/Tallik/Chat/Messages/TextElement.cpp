/*
 * Breaks a text into lines with QTextLayout, then measures, places and paints them. layout() has
 * to run before paint(), which draws nothing without it.
 */
#include "Tallik/Chat/Messages/TextElement.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace Tallik::Chat::Messages {

TextElement::TextElement(QString text, QFont font, QColor color)
    : m_text(std::move(text)), m_font(std::move(font)), m_color(color)
{
}

double TextElement::baseline() const { return QFontMetricsF(m_font).ascent(); }

QSizeF TextElement::layout(double width)
{
    // Only the width is compared, so one line, centring and the like must be set before the first
    // layout.
    if (m_layout && m_width == width) return size();
    m_width = width;
    m_layout = std::make_unique<QTextLayout>(m_text, m_font);
    QTextOption opt;
    opt.setTextDirection(Qt::LeftToRight);
    opt.setWrapMode(m_oneLine ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(opt);
    m_layout->beginLayout();
    double y = 0, natural = 0;
    const double lead = QFontMetricsF(m_font).leading();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        // A single line gets a width it will hardly fill, so that its natural width is measured
        // uncut. A text of 300 px in a width of 200 then counts as clipped and the element is 200
        // wide.
        line.setLineWidth(m_oneLine ? 1e6 : std::max(1.0, width));
        line.setPosition({0, y});
        natural = std::max(natural, line.naturalTextWidth());
        y += line.height() + std::max(0.0, lead);
        if (m_oneLine) break;
    }
    m_layout->endLayout();
    // An empty text still takes the height of one line.
    if (m_text.isEmpty()) y = QFontMetricsF(m_font).height();
    m_clipped = natural > width;
    const double w = std::ceil(std::min(natural, width));
    if (m_centred)
        for (int i = 0; i < m_layout->lineCount(); ++i) {
            // Centring needs a second pass, because the widest line is known only now: beside a
            // line of 100 px, one of 60 px moves right by 20.
            QTextLine l = m_layout->lineAt(i);
            l.setPosition({std::max(0.0, (w - l.naturalTextWidth()) / 2), l.position().y()});
        }
    setSize({w, std::ceil(y)});
    return size();
}

void TextElement::paint(QPainter& p) const
{
    if (!m_layout) return;
    p.save();
    p.setPen(m_color);
    p.setClipRect(QRectF(QPointF(0, 0), size()));
    m_layout->draw(&p, {0, 0});
    if (m_clipped && m_fade) {
        // The end fades into the ground over the last 24 px.
        const double w = size().width();
        QLinearGradient g(w - 24, 0, w, 0);
        QColor clear = m_fadeTo;
        clear.setAlpha(0);
        g.setColorAt(0, clear);
        g.setColorAt(1, m_fadeTo);
        p.fillRect(QRectF(w - 24, 0, 24, size().height()), g);
    }
    p.restore();
}

} // namespace Tallik::Chat::Messages
