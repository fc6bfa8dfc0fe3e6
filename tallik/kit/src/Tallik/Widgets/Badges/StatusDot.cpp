/*
 * Paints a filled circle under a white ring, as a widget or directly with another widget's
 * painter; paintEvent calls the same static paint, so both forms look alike.
 */
#include "Tallik/Widgets/Badges/StatusDot.h"

#include "Tallik/Widgets/Avatars/AvatarPaint.h"

#include <QPainter>

#include <cmath>

namespace Tallik::Widgets {

StatusDot::StatusDot(QColor color, double diameter, QWidget* child, double border, QWidget* parent)
    : QWidget(parent), m_color(color), m_border(border)
{
    // Rounded up to whole pixels: a diameter of 12.5 gives a 13 px square, and the circle then
    // fills all 13.
    const int side = int(std::ceil(diameter));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    if (child) {
        child->setParent(this);
        child->move((side - child->width()) / 2, (side - child->height()) / 2);
    }
}

void StatusDot::setColor(QColor color)
{
    if (color == m_color) return;
    m_color = color;
    update();
}

void StatusDot::paint(QPainter& p, const QRectF& rect, QColor color, double border)
{
    const double d = std::min(rect.width(), rect.height());
    AvatarPaint::fillRounded(p, rect, d / 2, color);
    // A negative border selects the ninth: 18 px gives a 2 px ring, while 0 is passed on as given.
    AvatarPaint::ring(p, rect, d / 2, border >= 0 ? border : d / 9, Qt::white);
}

void StatusDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()), m_color, m_border);
}

} // namespace Tallik::Widgets
