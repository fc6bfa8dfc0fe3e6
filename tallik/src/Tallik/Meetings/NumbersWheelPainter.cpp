/*
 * Draws the visible numbers of a wheel by walking from the selected row up to the top edge and
 * then down to the bottom, so the cost depends on the height and not on the range.
 */
#include "Tallik/Meetings/NumbersWheelPainter.h"

#include "Tallik/Meetings/NumbersWheelController.h"
#include "Tallik/Meetings/WheelMath.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QPainter>

namespace Tallik::Meetings {

using namespace Widgets;

NumbersWheelPainter::NumbersWheelPainter(NumbersWheelController& controller)
    : WheelPainter(controller), m_numbers(controller)
{}

void NumbersWheelPainter::paintRows(QPainter& canvas, QSizeF size, double bandTop)
{
    constexpr double kRow = WheelMath::kRow;
    const int min = m_numbers.min(), max = m_numbers.max();
    double y = bandTop + m_numbers.offset();
    int value = m_numbers.value();
    // With y at 2.5 rows and value 1 in 0..23, three steps give 22 at half a row above the edge.
    while (y > 0) {
        value = WheelMath::wrap(value, -1, min, max);
        y -= kRow;
    }
    // A large upward offset leaves rows wholly above the edge, and these are skipped.
    while (y < -kRow) {
        value = WheelMath::wrap(value, 1, min, max);
        y += kRow;
    }
    canvas.setClipRect(QRectF(QPointF(0, 0), size));
    paintHover(canvas, size, bandTop);
    canvas.setFont(KitFont::regular(16));
    canvas.setPen(QColor::fromRgba(KitColors::darkText));
    for (; y < size.height(); y += kRow) {
        // A number's line box starts one pixel below its row's top.
        canvas.drawText(QRectF(13, y + 1, size.width() - 13, kRow), Qt::AlignLeft | Qt::AlignTop,
                        QString::number(value).rightJustified(2, '0'));
        value = WheelMath::wrap(value, 1, min, max);
    }
    // The band comes last and so lies over the numbers, while the hover lies under them.
    paintBand(canvas, size, bandTop, true);
}

} // namespace Tallik::Meetings
