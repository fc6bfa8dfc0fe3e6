/*
 * Implements the clock with the system's time and one Boost.Asio timer per wait. The caller may
 * cancel a wait through the returned pointer or simply drop it.
 */
#include "ZAZ/UI/Session/LoopClock.h"

#include "ASIO/EventLoop.h"
#include "Utils/Clock.h"

#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <ctime>

namespace ZAZ::UI {

namespace {

class SystemWait : public LoopClock::Wait {
public:
    SystemWait(boost::asio::io_context& context, uint32_t ms, std::function<void()> step)
        : m_timer(context), m_step(std::move(step))
    {
        m_timer.expires_after(std::chrono::milliseconds(ms));
    }

    void arm()
    {
        // The pending handler uses this object, so it holds its own reference until it has run,
        // cancelled or not.
        addRef();
        m_timer.async_wait([this](const boost::system::error_code& ec) {
            if (!ec && m_step) {
                // Moving the step out first keeps it intact if it calls cancel() on its own wait.
                std::function<void()> step = std::move(m_step);
                m_step = nullptr;
                step();
            }
            release();
        });
    }

    void cancel() override
    {
        // Clearing the step also stops a handler that was already queued with success when the
        // timer was cancelled.
        m_step = nullptr;
        m_timer.cancel();
    }

private:
    boost::asio::steady_timer m_timer;
    std::function<void()> m_step;
};

class SystemClock : public LoopClock {
public:
    using LoopClock::LoopClock;

    uint64_t nowMs() override { return Utils::monotonicMs(); }
    uint32_t wallSeconds() override { return static_cast<uint32_t>(::time(nullptr)); }
    Wait::Ptr wait(uint32_t ms, std::function<void()> step) override
    {
        auto w = makeRef<SystemWait>(m_loop.ioContext(), ms, std::move(step));
        w->arm();
        return w;
    }
};

} // namespace

LoopClock::Ptr LoopClock::makeSystem(ASIO::EventLoop& loop)
{
    return makeRef<SystemClock>(loop);
}

} // namespace ZAZ::UI
