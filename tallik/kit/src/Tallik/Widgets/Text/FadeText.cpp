#include "Tallik/Widgets/Text/FadeText.h"

#include <QFontMetricsF>
#include <QLinearGradient>

#include <cmath>

namespace Tallik::Widgets {

FadeText::FadeText(const QString& text, const TextLook& look, QWidget* parent)
    : QWidget(parent), m_text(text), m_look(look)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool FadeText::overflows(const QString& text, const TextLook& look, double width)
{
    return QFontMetricsF(look.font()).horizontalAdvance(text) > width;
}

void FadeText::paint(QPainter& p, const QRectF& rect, const QString& text, const TextLook& look)
{
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    p.setFont(look.font());
    const QColor c = QColor::fromRgba(look.color);
    if (overflows(text, look, rect.width())) {
        QLinearGradient fade(rect.right() - kFadeWidth, 0, rect.right(), 0);
        fade.setColorAt(0, c);
        QColor clear = c;
        clear.setAlpha(0);
        fade.setColorAt(1, clear);
        p.setPen(QPen(QBrush(fade), 1));
    } else {
        p.setPen(c);
    }
    const QFontMetricsF fm(look.font());
    p.drawText(QPointF(rect.left(), rect.top() + fm.ascent()), text);
    p.restore();
}

QSize FadeText::sizeHint() const
{
    const QFontMetricsF fm(m_look.font());
    return {int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.height()))};
}

QSize FadeText::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void FadeText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), m_text, m_look);
}

} // namespace Tallik::Widgets
