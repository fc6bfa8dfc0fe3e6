#pragma once
// ASIO::Timer: a one-shot or repeating timer on an event loop's context; its callback runs on
// the loop thread. Every armed wait holds a reference, so a pending timer stays alive.
// Thread: start/startRepeating/stop on the loop thread (or while no expiry can run).
#include "RefObj.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>

#include <cstdint>
#include <functional>

namespace ASIO {

class Timer : public RefObj {
public:
    using Callback = std::function<void()>;
    using Ptr = RefObj::Ptr<Timer>;

    explicit Timer(boost::asio::io_context& context);
    ~Timer() override;

    // One-shot after ms; replaces a pending wait.
    void start(uint32_t ms, Callback callback);
    // Every ms until stop() or a one-shot start().
    void startRepeating(uint32_t ms, Callback callback);
    // Cancels a pending wait and drops the callback.
    void stop();
    // Runs callback once after ms; the pending wait is the timer's only owner.
    static void schedule(boost::asio::io_context& context, uint32_t ms, Callback callback);

    bool isActive() const noexcept { return m_active; }
    uint32_t interval() const noexcept { return m_interval; }

    // Set by the owner right after construction: the next expiry is fixed before the callback.
    bool fixedRate = false;

private:
    void arm(uint32_t ms);
    void onTimer(const boost::system::error_code& ec, uint64_t generation);

    boost::asio::steady_timer m_timer;
    Callback m_callback;
    uint32_t m_interval = 0;
    bool m_active = false;
    uint64_t m_generation = 0;
};

} // namespace ASIO
