#include "ASIO/Timer.h"

#include "Log/Log.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>

#include <chrono>
#include <exception>

namespace ASIO {

Timer::Timer(boost::asio::io_context& context) : m_timer(context) {}

Timer::~Timer() = default;

void Timer::arm(uint32_t ms)
{
    // The steady clock counts nanoseconds in 64 bits: a u32 of milliseconds cannot overflow it.
    m_timer.expires_after(std::chrono::milliseconds(ms));
    uint64_t generation = ++m_generation;
    m_timer.async_wait([self = Ptr(this), generation](const boost::system::error_code& ec) {
        self->onTimer(ec, generation);
    });
}

void Timer::start(uint32_t ms, Callback callback)
{
    m_callback = std::move(callback);
    if (m_active) m_timer.cancel();
    m_interval = 0;
    m_active = true;
    arm(ms);
}

void Timer::startRepeating(uint32_t ms, Callback callback)
{
    m_callback = std::move(callback);
    if (m_active) m_timer.cancel();
    m_interval = ms;
    m_active = true;
    arm(ms);
}

void Timer::stop()
{
    m_callback = [] {};
    m_interval = 0;
    if (m_active) {
        m_timer.cancel();
        ++m_generation;
        m_active = false;
    }
}

void Timer::schedule(boost::asio::io_context& context, uint32_t ms, Callback callback)
{
    Ptr t = makeRef<Timer>(context);
    t->start(ms, std::move(callback));
}

void Timer::onTimer(const boost::system::error_code& ec, uint64_t generation)
{
    // NOTE: an expiry already queued when the timer was restarted or stopped carries an old
    // generation; like a cancelled wait it does nothing.
    if (ec || generation != m_generation) return;
    if (fixedRate && m_interval > 0)
        arm(m_interval);
    else
        m_active = false;

    // The copy keeps what the callback captured alive even when it replaces itself.
    Callback cb = m_callback;
    try {
        if (cb) cb();
    } catch (const boost::exception& e) {
        LOG_FLT("Boost exception in timer callback: %s", boost::diagnostic_information(e).c_str());
    } catch (const std::exception& e) {
        LOG_PNC("Exception in timer callback: %s", e.what());
    } catch (...) {
        LOG_FLT("Unknown exception in timer callback");
    }

    if (!fixedRate && m_interval > 0) {
        m_active = true;
        arm(m_interval);
        return;
    }
    if (m_active) return;
    m_callback = [] {};
}

} // namespace ASIO
