/*
 * Turns pointer events into an offset and leaves each change of the value to the subclass, through
 * incVal, onDragProgress and onDragFinished. A press records its origin and time, moves report the
 * distance from that origin, and the release chooses between click and drag end. The easing timer
 * then shrinks the offset to 0, with notify telling the listeners after each tick.
 */
#include "Tallik/Meetings/WheelController.h"

#include "TKD/UiContext.h"
#include "Tallik/Meetings/WheelMath.h"

#include <algorithm>

namespace Tallik::Meetings {

WheelController::WheelController(TKD::UiContext& ctx, int value) : m_ctx(ctx), m_value(value) {}

WheelController::~WheelController()
{
    stopAnimation();
}

WheelController::ListenerId WheelController::addListener(std::function<void()> listener)
{
    const ListenerId id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void WheelController::removeListener(ListenerId id)
{
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void WheelController::setHovered(bool hovered)
{
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    notify();
}

void WheelController::onDragStart(double y, int64_t ms)
{
    // A timer left running would go on shrinking the offset under the new drag.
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
    // With a band from 48 to 72, y = 40 gives (8 + 19.2) / 24 = 1.13, so -1; y = 46 gives 0.88, so
    // 0, as if the band itself was hit.
    const int steps = WheelMath::clickSteps(y, bandTop, bandBottom);
    if (steps != 0) return incVal(steps);
    notify();
    startAnimation();
}

void WheelController::startAnimation()
{
    // A second timer would overwrite the first one's id, which could then no longer be cancelled.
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
    // Multiplying alone leaves an ever smaller rest, so below 1 px the offset snaps to 0 and the
    // timer ends: 4 becomes 3, 2.25, 1.69, 1.27, then 0.95 and so 0 on the fifth tick.
    if (m_offset > -1 && m_offset < 1) {
        m_offset = 0;
        stopAnimation();
    }
    notify();
}

void WheelController::notify()
{
    // A listener may remove itself or another one: each runs only while it is still listed.
    std::vector<ListenerId> ids;
    for (const auto& l : m_listeners) ids.push_back(l.first);
    for (ListenerId id : ids) {
        auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [id](const auto& l) { return l.first == id; });
        if (it == m_listeners.end()) continue;
        // The copy keeps the function alive while it runs, even if it removes itself or adds
        // listeners and the vector moves its elements.
        const auto listener = it->second;
        listener();
    }
}

} // namespace Tallik::Meetings
