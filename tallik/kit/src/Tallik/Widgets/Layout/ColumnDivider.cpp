/*
 * Paints a list separator from an indent and a colour that set() can change later; the height
 * stays fixed while a layout may stretch the width.
 */
#include "Tallik/Widgets/Layout/ColumnDivider.h"

#include <QPainter>

namespace Tallik::Widgets {

ColumnDivider::ColumnDivider(double indent, QColor color, QWidget* parent)
    : QWidget(parent), m_indent(indent), m_color(std::move(color))
{
    setFixedHeight(kHeight);
    setMinimumWidth(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ColumnDivider::set(double indent, QColor color)
{
    m_indent = indent;
    m_color = std::move(color);
    updateGeometry();
    update();
}

QLineF ColumnDivider::line() const
{
    // The parent's width less x() is the parent's right edge in own coordinates: parent 300 wide,
    // x() 20, gives 280.
    const double right = parentWidget() ? parentWidget()->width() - x() : width();
    return {m_indent, kLineY, right, kLineY};
}

void ColumnDivider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(m_color, 0); // a hairline of one device pixel
    p.setPen(pen);
    p.drawLine(line());
}

} // namespace Tallik::Widgets
