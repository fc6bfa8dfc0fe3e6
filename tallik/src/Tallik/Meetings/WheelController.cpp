#include "Tallik/Meetings/WheelController.h"

#include "TKD/UiContext.h"
#include "Tallik/Meetings/WheelMath.h"

namespace Tallik::Meetings {

WheelController::WheelController(TKD::UiContext& ctx, int value) : m_ctx(ctx), m_value(value) {}

WheelController::~WheelController()
{
    stopAnimation();
}

void WheelController::setHovered(bool hovered)
{
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    notify();
}

void WheelController::onDragStart(double y, int64_t ms)
{
    stopAnimation();
    m_offset = 0;
    notify();
    m_dragging = true;
    m_dragOrigin = y;
    m_dragStartMs = ms;
}

void WheelController::onDragMove(double y)
{
    if (!m_dragging) return;
    onDragProgress(y - m_dragOrigin);
}

void WheelController::onRelease(double y, int64_t ms)
{
    if (!m_dragging) return;
    if (WheelMath::isClick(m_offset, int(ms - m_dragStartMs)))
        onClicked(y);
    else
        onDragFinished();
}

void WheelController::onClicked(double y)
{
    m_dragging = false;
    const int steps = WheelMath::clickSteps(y, bandTop, bandBottom);
    if (steps != 0) return incVal(steps);
    notify();
    startAnimation();
}

void WheelController::startAnimation()
{
    if (m_timer) return;
    m_timer = m_ctx.scheduler().every(kTickMs, [this] { tick(); });
}

void WheelController::stopAnimation()
{
    if (!m_timer) return;
    m_ctx.scheduler().cancel(m_timer);
    m_timer = 0;
}

void WheelController::tick()
{
    m_offset *= 0.75;
    if (m_offset > -1 && m_offset < 1) {
        m_offset = 0;
        stopAnimation();
    }
    notify();
}

void WheelController::notify()
{
    const auto listeners = m_listeners;
    for (const auto& l : listeners) l();
}

} // namespace Tallik::Meetings
