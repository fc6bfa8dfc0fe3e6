#pragma once
// Tallik::Meetings::NumbersWheelController: a wheel of the numbers min..max that wraps around; a
// step moves the drawing by 0.9 of a row and eases back, a drag's end moves the value by the rows
// dragged (down lowers it), rounded to the nearest row.
#include "Tallik/Meetings/WheelController.h"

namespace Tallik::Meetings {

class NumbersWheelController : public WheelController {
public:
    NumbersWheelController(TKD::UiContext& ctx, int value, int min, int max);

    int min() const { return m_min; }
    int max() const { return m_max; }
    void incVal(int steps) override;
    void onDragProgress(double offset) override;
    void onDragFinished() override;

private:
    int m_min;
    int m_max;
};

} // namespace Tallik::Meetings
