/*
 * Paints a dotted rounded frame along the widget's edge.
 */
#include "Tallik/ProfileCards/UserGeneratedContentDottedBorderWidget.h"

#include <QPainter>

namespace Tallik::ProfileCards {

void UserGeneratedContentDottedBorderWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(kColor), 1);
    // Dash lengths count in pen widths, so they equal pixels only while the pen is 1 wide.
    pen.setDashPattern({3, 3});
    p.setPen(pen);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace Tallik::ProfileCards
