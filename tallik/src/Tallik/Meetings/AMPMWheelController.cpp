/*
 * Moves a two-value wheel by steps or drags: the value changes at once, and an offset left over
 * from the change is then animated. Steps beyond either end do nothing, without even a
 * notification.
 */
#include "Tallik/Meetings/AMPMWheelController.h"

#include "Tallik/Meetings/WheelMath.h"

#include <algorithm>

namespace Tallik::Meetings {

void AMPMWheelController::incVal(int steps)
{
    if (steps >= 1 && value() == kAM) {
        setValue(kPM);
        setOffset(WheelMath::kStepOffset);
    } else if (steps <= -1 && value() == kPM) {
        setValue(kAM);
        setOffset(-WheelMath::kStepOffset);
    } else {
        return;
    }
    startAnimation();
    notify();
}

void AMPMWheelController::onDragProgress(double offset)
{
    setOffset(value() == kAM ? std::clamp(offset, -WheelMath::kRow, 0.0) : std::clamp(offset, 0.0, WheelMath::kRow));
    notify();
}

void AMPMWheelController::onDragFinished()
{
    endDrag();
    const int rows = WheelMath::dragRows(offset());
    if (rows < 0 && value() == kAM)
        setValue(kPM);
    else if (rows > 0 && value() == kPM)
        setValue(kAM);
    // Takes the passed row out of the offset, so the drawing stays where the drag left it when the
    // value changes.
    setOffset(offset() - WheelMath::kRow * rows);
    startAnimation();
    notify();
}

} // namespace Tallik::Meetings
