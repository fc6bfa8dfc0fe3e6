/*
 * Pure arithmetic on its arguments, with no state.
 */
#include "Tallik/Widgets/Dialogs/DialogFrameHeight.h"

#include <algorithm>

namespace Tallik::Widgets {

double DialogFrameHeight::of(double maxHeight, std::optional<double> height, double heightFlex)
{
    const double available = std::max(0.0, maxHeight - kReserved);
    const double flex = available * heightFlex;
    if (!height) return flex;
    // For maxHeight 880 and flex 0.5, A is 800 and F is 400: a height of 300 gives 400, 600 gives
    // 600 and 900 gives 800.
    return flex >= *height ? flex : std::min(*height, available);
}

} // namespace Tallik::Widgets
