#include "TKD/Nic/NICFade.h"

#include "TKD/UiContext.h"

#include <algorithm>

namespace TKD::Nic {

NICFade::NICFade(UiContext& ctx, int durationMs, std::function<void()> onFrame, std::function<void()> onDone)
    : m_ctx(ctx),
      m_durationMs(durationMs),
      m_start(ctx.main.appTime()),
      m_onFrame(std::move(onFrame)),
      m_onDone(std::move(onDone))
{
    m_timer = m_ctx.scheduler().every(kFrameMs, [this] { m_ctx.guard("NIC fade", [this] { tick(); }); });
}

NICFade::~NICFade()
{
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
}

double NICFade::value() const
{
    if (m_durationMs <= 0) return 1.0;
    const uint64_t now = m_ctx.main.appTime();
    const double t = now > m_start ? double(now - m_start) / m_durationMs : 0.0;
    return std::clamp(t, 0.0, 1.0);
}

void NICFade::tick()
{
    if (value() < 1.0) {
        if (m_onFrame) m_onFrame();
        return;
    }
    m_ctx.scheduler().cancel(m_timer);
    m_timer = 0;
    // The callback may end this fade.
    std::function<void()> done = std::move(m_onDone);
    if (done) done();
}

} // namespace TKD::Nic
