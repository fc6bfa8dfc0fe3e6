/*
 * Draws a single line in one or two colours and fades its end when the text is wider than its
 * rect. The static paint() does all the drawing and needs no widget; paintEvent() only supplies
 * the members and the offset for a set line height. Setters that change the size hint also call
 * updateGeometry().
 */
#include "Tallik/Widgets/Text/FadeText.h"

#include <QFontMetricsF>
#include <QLinearGradient>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

FadeText::FadeText(const QString& text, const TextLook& look, QWidget* parent)
    : QWidget(parent), m_text(text), m_look(look)
{
    // The height is fixed to the hint's, so the layout varies only the width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FadeText::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    updateGeometry();
    update();
}

bool FadeText::overflows(const QString& text, const TextLook& look, double width)
{
    // An exact fit does not count as overflow and is drawn without a fade.
    return QFontMetricsF(look.font()).horizontalAdvance(text) > width;
}

void FadeText::paint(QPainter& p, const QRectF& rect, const QString& text, const TextLook& look)
{
    paint(p, rect, text, look, 0, look.color);
}

void FadeText::paint(QPainter& p, const QRectF& rect, const QString& text, const TextLook& look, int headLength,
                     QRgb headColor)
{
    p.save();
    // Intersecting keeps a clip the caller has already set, such as a list's.
    p.setClipRect(rect, Qt::IntersectClip);
    p.setFont(look.font());
    // Measured over the whole text, so head and rest agree on whether to fade.
    const bool fades = overflows(text, look, rect.width());
    const auto penOf = [&](QRgb rgba) {
        const QColor c = QColor::fromRgba(rgba);
        if (!fades) return QPen(c);
        // The gradient is tied to the rect, not to the piece drawn, so both pieces fade along the
        // same stretch: in a rect from 0 to 100 the colour is full up to 76 and clear at 100.
        QLinearGradient fade(rect.right() - kFadeWidth, 0, rect.right(), 0);
        fade.setColorAt(0, c);
        QColor clear = c;
        clear.setAlpha(0);
        fade.setColorAt(1, clear);
        return QPen(QBrush(fade), 1);
    };
    const QFontMetricsF fm(look.font());
    const double baseline = rect.top() + fm.ascent();
    // Lengths out of range are allowed: below 0 nothing is in the head colour, beyond the end
    // everything is. The length counts UTF-16 units.
    const int head = std::clamp(headLength, 0, int(text.size()));
    double x = rect.left();
    if (head > 0) {
        const QString first = text.left(head);
        p.setPen(penOf(headColor));
        p.drawText(QPointF(x, baseline), first);
        // The rest starts where the head's advance ends.
        x += fm.horizontalAdvance(first);
    }
    p.setPen(penOf(look.color));
    p.drawText(QPointF(x, baseline), text.mid(head));
    p.restore();
}

void FadeText::setHead(int length, QRgb color)
{
    m_headLength = length;
    m_headColor = color;
    // The colours do not enter the size hint, so a repaint is enough.
    update();
}

void FadeText::setLineHeight(double lineHeight)
{
    m_lineHeight = lineHeight;
    updateGeometry();
    update();
}

QSize FadeText::sizeHint() const
{
    const QFontMetricsF fm(m_look.font());
    const int height = m_lineHeight > 0 ? m_look.lineBoxHeight(m_lineHeight) : int(std::ceil(fm.height()));
    // Rounded up, so that a widget given its hinted width does not fade.
    return {int(std::ceil(fm.horizontalAdvance(m_text))), height};
}

QSize FadeText::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void FadeText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int top = m_lineHeight > 0 ? m_look.leadingAbove(m_lineHeight) : 0;
    // Only the top edge moves down, so the clip still reaches the widget's bottom.
    paint(p, rect().adjusted(0, top, 0, 0), m_text, m_look, m_headLength, m_headColor);
}

} // namespace Tallik::Widgets
