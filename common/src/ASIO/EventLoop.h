#pragma once
// ASIO::EventLoop: one Boost.Asio I/O context run by one thread in doLoop(). Other classes post
// their work to m_ioService. With the idle holder the loop stays alive while no work is pending.
// Thread: doLoop/poll/runOne on the loop thread; post() from anywhere.
#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <utility>

namespace ASIO {

class EventLoop {
public:
    explicit EventLoop(bool useIdleHolder);
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;
    virtual ~EventLoop();

    // Runs the context on the calling thread until running is cleared (or, without the idle
    // holder, until the context runs out of work).
    void doLoop();
    // Arms the 60 s idle holder; also its own expiry handler.
    void setupIdleHolder();
    // Runs every ready handler without blocking; true when one ran (or an exception was logged).
    bool poll(bool restart);
    // Runs at most one handler, blocking until one is ready.
    void runOne(bool restart);

    boost::asio::io_context& ioContext() noexcept { return m_ioService; }
    bool isRunning() const noexcept { return m_running.load(); }

    // Queues fn to run later on the loop thread, in order.
    template <class F>
    void post(F&& fn)
    {
        boost::asio::post(m_ioService, std::forward<F>(fn));
    }
    // Runs fn now when called on the loop thread, else posts it.
    template <class F>
    void dispatch(F&& fn)
    {
        boost::asio::dispatch(m_ioService, std::forward<F>(fn));
    }

    // Idle-holder period; tests may shorten it.
    std::chrono::milliseconds idleHolderPeriod{60000};

    boost::asio::io_context m_ioService;

protected:
    std::atomic<bool> m_running{true};
    bool m_useIdleHolder;
    boost::asio::steady_timer m_idleHolder;
};

} // namespace ASIO
