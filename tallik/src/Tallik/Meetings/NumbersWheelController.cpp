/*
 * Turns steps and drags into a wrapped value plus a drawing offset, and each path calls notify()
 * last, once its fields are set.
 */
#include "Tallik/Meetings/NumbersWheelController.h"

#include "Tallik/Meetings/WheelMath.h"

namespace Tallik::Meetings {

NumbersWheelController::NumbersWheelController(TKD::UiContext& ctx, int value, int min, int max)
    : WheelController(ctx, value), m_min(min), m_max(max)
{}

void NumbersWheelController::incVal(int steps)
{
    setValue(WheelMath::wrap(value(), steps, m_min, m_max));
    setOffset(WheelMath::kStepOffset * steps);
    startAnimation();
    notify();
}

void NumbersWheelController::onDragProgress(double offset)
{
    setOffset(offset);
    notify();
}

void NumbersWheelController::onDragFinished()
{
    endDrag();
    // A drag of two rows down takes 5 to 3 and two rows off the offset, so the picture does not
    // jump.
    const int rows = WheelMath::dragRows(offset());
    setValue(WheelMath::wrap(value(), -rows, m_min, m_max));
    setOffset(offset() - WheelMath::kRow * rows);
    startAnimation();
    notify();
}

} // namespace Tallik::Meetings
