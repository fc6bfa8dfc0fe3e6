/*
 * Runs a one-shot timer that rearms itself as long as paints keep reporting animation, so idle
 * rows cause no repeated wakeups.
 */
#include "Tallik/Chat/ChatRowTicker.h"

#include "TKD/UiContext.h"

#include <utility>

namespace Tallik::Chat {

ChatRowTicker::ChatRowTicker(TKD::UiContext& ctx, std::function<void()> repaint)
    : m_ctx(ctx), m_repaint(std::move(repaint))
{
}

ChatRowTicker::~ChatRowTicker()
{
    m_lifetime.end();
    if (m_tick) m_ctx.scheduler().cancel(m_tick);
}

void ChatRowTicker::painted()
{
    m_animated = true;
    schedule();
}

void ChatRowTicker::schedule()
{
    if (m_tick) return;
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_tick = m_ctx.scheduler().after(kStepMs, [this, alive] {
        if (alive.expired()) return;
        m_tick = 0;
        // The flag is used up by each step: the repaint below has to lead to painted() again, or
        // the next step ends here and the dots stand still.
        if (!std::exchange(m_animated, false)) return;
        m_ms += kStepMs;
        m_dots = Widgets::WritingText::nextDots(m_dots);
        if (m_repaint) m_repaint();
        schedule();
    });
}

} // namespace Tallik::Chat
