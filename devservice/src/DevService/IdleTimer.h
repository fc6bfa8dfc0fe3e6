#pragma once
// DevService::IdleTimer: ends a connection that has been quiet too long. The owner touches it on
// every sign of life; once limit passes without one, onIdle runs (once). Touching costs a clock
// read, not a timer re-arm. onIdle must not hold the owner alive (capture a weak pointer).
// Thread: the executor's thread.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <functional>

namespace DevService {

class IdleTimer {
public:
    explicit IdleTimer(const boost::asio::any_io_executor& ex) : m_timer(ex) {}

    // Arms (or re-arms) with a new limit counted from now; a zero limit never fires.
    void start(std::chrono::milliseconds limit, std::function<void()> onIdle);
    void touch() { m_deadline = std::chrono::steady_clock::now() + m_limit; }
    void stop();

private:
    void arm();

    boost::asio::steady_timer m_timer;
    std::chrono::milliseconds m_limit{0};
    std::chrono::steady_clock::time_point m_deadline;
    std::function<void()> m_onIdle;
    bool m_armed = false;
};

} // namespace DevService
