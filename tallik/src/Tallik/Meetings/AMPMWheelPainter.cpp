/*
 * Draws both rows at positions taken from the controller's value and offset, between the hover
 * mark and the band supplied by the base painter. It keeps no state of its own beyond the
 * controller reference.
 */
#include "Tallik/Meetings/AMPMWheelPainter.h"

#include "Tallik/Meetings/AMPMWheelController.h"
#include "Tallik/Meetings/WheelMath.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QPainter>

namespace Tallik::Meetings {

using namespace Widgets;

AMPMWheelPainter::AMPMWheelPainter(AMPMWheelController& controller) : WheelPainter(controller), m_ampm(controller) {}

void AMPMWheelPainter::paintRows(QPainter& canvas, QSizeF size, double bandTop)
{
    constexpr double kRow = WheelMath::kRow;
    paintHover(canvas, size, bandTop);
    // At rest AM stands at bandTop; with PM chosen it moves one row up, which puts PM at bandTop.
    const double am = bandTop + m_ampm.offset() - (m_ampm.value() == AMPMWheelController::kPM ? kRow : 0);
    canvas.setFont(KitFont::regular(16));
    canvas.setPen(QColor::fromRgba(KitColors::darkText));
    // AM and PM start at their rows' tops.
    canvas.drawText(QRectF(13, am, size.width() - 13, kRow), Qt::AlignLeft | Qt::AlignTop, "AM");
    canvas.drawText(QRectF(13, am + kRow, size.width() - 13, kRow), Qt::AlignLeft | Qt::AlignTop, "PM");
    paintBand(canvas, size, bandTop, m_ampm.hovered());
}

} // namespace Tallik::Meetings
