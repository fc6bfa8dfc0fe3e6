#include "Utils/StopDeadline.h"

#include "Utils/Clock.h"

namespace Utils {

StopDeadline& StopDeadline::instance() noexcept
{
    static StopDeadline deadline;
    return deadline;
}

void StopDeadline::start(uint64_t budgetMs, uint64_t nowMs) noexcept
{
    uint64_t none = 0;
    m_at.compare_exchange_strong(none, nowMs + budgetMs + 1, std::memory_order_acq_rel);
}

void StopDeadline::start(uint64_t budgetMs) noexcept
{
    start(budgetMs, monotonicMs());
}

uint64_t StopDeadline::cap(uint64_t wantMs, uint64_t nowMs) const noexcept
{
    const uint64_t at = m_at.load(std::memory_order_acquire);
    if (at == 0) return wantMs;
    const uint64_t deadline = at - 1;
    const uint64_t left = deadline > nowMs ? deadline - nowMs : 0;
    return left < wantMs ? left : wantMs;
}

uint64_t StopDeadline::cap(uint64_t wantMs) const noexcept
{
    return cap(wantMs, monotonicMs());
}

} // namespace Utils
