/*
 * Dresses a Veil with a translucent white and a spinner, and skips the wrapper when not busy.
 */
#include "Tallik/Widgets/Overlay/ProgressOverlay.h"

#include "Tallik/Widgets/Progress/WaitIndicator.h"

namespace Tallik::Widgets {

namespace {
QColor veil()
{
    QColor c(Qt::white);
    c.setAlphaF(0.65);
    return c;
}
} // namespace

ProgressOverlay::ProgressOverlay(TKD::UiContext& ctx, QWidget* child, int spinnerSize)
    : Veil(child, veil(), WaitIndicator::build(ctx, spinnerSize))
{
    setObjectName("progressOverlay");
}

QWidget* ProgressOverlay::optimized(TKD::UiContext& ctx, QWidget* child, bool busy)
{
    // The result is a different widget for each state, so a change of busy needs a new call.
    return busy ? new ProgressOverlay(ctx, child, 100) : child;
}

} // namespace Tallik::Widgets
