#include "Tallik/Chat/Elements/FrameTicker.h"

#include "TKD/UiContext.h"
#include "Tallik/Chat/Elements/Element.h"

namespace Tallik::Chat::Elements {

void FrameTicker::ensureRunning()
{
    if (m_timer) return;
    m_timer = m_ctx.scheduler().every(kFrameMs, [this] {
        ElementHost* host = m_element.host();
        if (!host || !host->isInCacheArea(m_element)) {
            stop();
            return;
        }
        m_ms += kFrameMs;
        m_element.repaint();
    });
}

void FrameTicker::stop()
{
    if (m_timer) m_ctx.scheduler().cancel(*m_timer);
    m_timer.reset();
}

} // namespace Tallik::Chat::Elements
