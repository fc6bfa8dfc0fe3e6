/*
 * Moves a value in a straight line from where it stands to a target, computing it from the
 * ticker's elapsed time.
 */
#include "Tallik/Widgets/Theme/KitAnimation.h"

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

KitAnimation::KitAnimation(TKD::Scheduler& scheduler, int fullRangeMs, double range, std::function<void()> onTick)
    : m_fullRangeMs(fullRangeMs),
      m_range(range),
      m_onTick(std::move(onTick)),
      m_ticker(scheduler, [this](int64_t elapsed) { onFrame(elapsed); })
{}

void KitAnimation::setValue(double v)
{
    m_ticker.stop();
    m_value = m_from = m_to = v;
}

void KitAnimation::animateTo(double target)
{
    m_ticker.stop();
    m_to = target;
    if (m_value == target) return;
    m_from = m_value;
    // With a range of 1 in 200 ms, a way of 0.25 takes 50 ms: the 16 ms frame stands at 32%, the
    // 64 ms frame lands.
    m_travelMs = std::max<int64_t>(1, std::llround(std::abs(target - m_value) / m_range * m_fullRangeMs));
    m_ticker.start();
}

void KitAnimation::onFrame(int64_t elapsedMs)
{
    if (elapsedMs >= m_travelMs) {
        m_value = m_to;
        // Stopped before onTick, so the last callback already finds isAnimating() false.
        m_ticker.stop();
    } else {
        m_value = m_from + (m_to - m_from) * double(elapsedMs) / double(m_travelMs);
    }
    if (m_onTick) m_onTick();
}

} // namespace Tallik::Widgets
