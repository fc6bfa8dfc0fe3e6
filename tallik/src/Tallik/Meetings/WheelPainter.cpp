/*
 * Places the middle band by the height of the drawing and gives the subclass's paintRows the
 * shared hover, line and fade drawing to call. The band edges go to the controller before the rows
 * are drawn, so a later click is measured against the geometry last painted.
 */
#include "Tallik/Meetings/WheelPainter.h"

#include "Tallik/Meetings/WheelController.h"
#include "Tallik/Meetings/WheelMath.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Meetings {

namespace KitColors = Widgets::KitColors;

double WheelPainter::bandTop(QSizeF size)
{
    // A height of 120 gives (120 - 24) / 2 = 48, so the band runs from 48 to 72.
    return (size.height() - WheelMath::kRow) / 2;
}

double WheelPainter::bandBottom(QSizeF size)
{
    return bandTop(size) + WheelMath::kRow;
}

void WheelPainter::paint(QPainter& canvas, QSizeF size)
{
    const double top = bandTop(size);
    m_controller.bandTop = top;
    m_controller.bandBottom = bandBottom(size);
    // Save and restore keep the pen, clip or transform a subclass sets in paintRows from outliving
    // this call.
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    paintRows(canvas, size, top);
    canvas.restore();
}

void WheelPainter::paintHover(QPainter& canvas, QSizeF size, double bandTop) const
{
    if (!m_controller.hovered()) return;
    const QColor fill = QColor::fromRgba(KitColors::lightGreyFill);
    canvas.fillRect(QRectF(0, 0, size.width(), bandTop), fill);
    canvas.fillRect(QRectF(0, bandTop + WheelMath::kRow, size.width(), size.height()), fill);
}

void WheelPainter::paintBand(QPainter& canvas, QSizeF size, double bandTop, bool fades) const
{
    canvas.setPen(QPen(QColor::fromRgba(KitColors::grey), 1));
    canvas.drawLine(QPointF(0, bandTop), QPointF(size.width(), bandTop));
    canvas.drawLine(QPointF(0, bandTop + WheelMath::kRow), QPointF(size.width(), bandTop + WheelMath::kRow));
    if (!fades) return;
    // Runs from an outer edge towards the band: half-opaque white up to a tenth of the way, clear
    // from seven tenths. For the bottom fade from is larger than to, which turns the gradient
    // upwards, so the rectangle needs min and abs.
    auto fade = [&canvas, size](double from, double to) {
        QLinearGradient g(QPointF(0, from), QPointF(0, to));
        g.setColorAt(0.1, QColor(255, 255, 255, 128));
        g.setColorAt(0.7, QColor(255, 255, 255, 0));
        canvas.fillRect(QRectF(0, std::min(from, to), size.width(), std::abs(to - from)), g);
    };
    fade(0, bandTop);
    fade(size.height(), bandTop + WheelMath::kRow);
}

} // namespace Tallik::Meetings
