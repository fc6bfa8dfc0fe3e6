#include "DevService/IdleTimer.h"

namespace DevService {

void IdleTimer::start(std::chrono::milliseconds limit, std::function<void()> onIdle)
{
    m_limit = limit;
    m_onIdle = std::move(onIdle);
    if (limit.count() <= 0) return stop();
    touch();
    if (!m_armed || m_deadline < m_timer.expiry()) arm();
}

void IdleTimer::stop()
{
    m_onIdle = nullptr;
    m_armed = false;
    m_timer.cancel();
}

void IdleTimer::arm()
{
    m_armed = true;
    m_timer.expires_at(m_deadline); // a wait still pending ends as cancelled
    // A cancelled wait may complete after the timer (and its owner) are gone: touch nothing then.
    m_timer.async_wait([this](const boost::system::error_code& ec) {
        if (ec) return;
        m_armed = false;
        if (!m_onIdle) return;
        if (std::chrono::steady_clock::now() < m_deadline) return arm();
        if (auto cb = std::exchange(m_onIdle, nullptr)) cb();
    });
}

} // namespace DevService
