/*
 * Gathers click flags in one integer that a single scheduled reset clears together.
 */
#include "Tallik/Widgets/Controls/ClickMask.h"

#include "TKD/UiContext.h"

namespace Tallik::Widgets {

ClickMask::~ClickMask()
{
    // The pending reset captures this object, so it must not outlive it.
    if (m_mask & kResetScheduled) m_ctx.scheduler().cancel(m_reset);
}

void ClickMask::mark(int flag)
{
    const bool scheduled = m_mask & kResetScheduled;
    m_mask |= flag;
    if (scheduled) return;
    m_mask |= kResetScheduled;
    m_reset = m_ctx.scheduler().after(kWindowMs, [this] { m_mask = 0; });
}

} // namespace Tallik::Widgets
