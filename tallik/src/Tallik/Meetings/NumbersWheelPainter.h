#pragma once
// Tallik::Meetings::NumbersWheelPainter: the rows of a numbers wheel: two-digit values from the one
// above the top edge down past the bottom, shifted by the controller's offset, wrapping around;
// each number one pixel below its row's top, 13 px from the left edge.
#include "Tallik/Meetings/WheelPainter.h"

namespace Tallik::Meetings {

class NumbersWheelController;

class NumbersWheelPainter : public WheelPainter {
public:
    explicit NumbersWheelPainter(NumbersWheelController& controller);

protected:
    void paintRows(QPainter& canvas, QSizeF size, double bandTop) override;

private:
    NumbersWheelController& m_numbers;
};

} // namespace Tallik::Meetings
