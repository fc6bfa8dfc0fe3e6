#pragma once
// Tallik::Meetings::AMPMWheelPainter: "AM" and, a row below it, "PM", AM in the band while the
// value is AM (PM there while PM), shifted by the controller's offset; the fades only while hovered.
#include "Tallik/Meetings/WheelPainter.h"

namespace Tallik::Meetings {

class AMPMWheelController;

class AMPMWheelPainter : public WheelPainter {
public:
    explicit AMPMWheelPainter(AMPMWheelController& controller);

protected:
    void paintRows(QPainter& canvas, QSizeF size, double bandTop) override;

private:
    AMPMWheelController& m_ampm;
};

} // namespace Tallik::Meetings
