#include "Tallik/Chat/HistoryCore/ChatScrollPositionThumbHold.h"

namespace Tallik::Chat::History {

ChatScrollPositionThumbHold::ChatScrollPositionThumbHold(TKD::Scheduler& scheduler, ChatScrollPosition& position)
    : m_scheduler(scheduler), m_position(position)
{}

ChatScrollPositionThumbHold::~ChatScrollPositionThumbHold()
{
    cancelTimer();
}

void ChatScrollPositionThumbHold::pressUpdate()
{
    m_dragTarget = m_position.pixels();
    // The range's end goes beside the target (not the offset again), so a later tick keeps the
    // thumb's distance from that end instead of jumping to it.
    m_dragExtent = m_position.maxScrollExtent().value_or(m_position.pixels());
    if (!m_timer) m_timer = m_scheduler.every(kPeriodMs, [this] { onTick(); });
}

void ChatScrollPositionThumbHold::pressEnd()
{
    cancelTimer();
}

void ChatScrollPositionThumbHold::onTick()
{
    const double o = m_position.pixels();
    if (!m_dragTarget || o == *m_dragTarget) return;
    const double m = m_position.maxScrollExtent().value_or(0);
    const double target = *m_dragTarget < m / 2 ? *m_dragTarget : m - (m_dragExtent.value_or(m) - *m_dragTarget);
    m_position.animateTo(target, kAnimationMs, PhysicsCurve::easeOut());
    m_dragTarget = target;
    m_dragExtent = m;
}

void ChatScrollPositionThumbHold::cancelTimer()
{
    if (m_timer) m_scheduler.cancel(*m_timer);
    m_timer.reset();
}

} // namespace Tallik::Chat::History
