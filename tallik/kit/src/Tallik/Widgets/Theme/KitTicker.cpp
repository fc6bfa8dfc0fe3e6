/*
 * Runs one repeating scheduler task at a time and adds up its frames.
 */
#include "Tallik/Widgets/Theme/KitTicker.h"

namespace Tallik::Widgets {

KitTicker::KitTicker(TKD::Scheduler& scheduler, std::function<void(int64_t)> onTick)
    : m_scheduler(scheduler), m_onTick(std::move(onTick))
{}

void KitTicker::start()
{
    stop();
    m_elapsed = 0;
    m_id = m_scheduler.every(kFrameMs, [this] {
        // Time is counted, not read from a clock: the third tick reports 48.
        m_elapsed += kFrameMs;
        m_onTick(m_elapsed);
    });
}

void KitTicker::stop()
{
    if (m_id) m_scheduler.cancel(m_id);
    m_id = 0;
}

} // namespace Tallik::Widgets
