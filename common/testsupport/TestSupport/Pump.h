#pragma once
// Runs an event loop on the test thread: until a condition holds (with a bound), or until nothing
// is ready. No test sleeps; this is how tests wait.
#include "ASIO/EventLoop.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>

namespace TestSupport {

// Runs ready handlers of the context until cond() is true or limit passes; returns cond().
inline bool pumpUntil(boost::asio::io_context& ctx, const std::function<bool()>& cond,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= deadline) return cond();
        ctx.restart();
        ctx.run_one_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline bool pumpUntil(ASIO::EventLoop& loop, const std::function<bool()>& cond,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    return pumpUntil(loop.ioContext(), cond, limit);
}

// Runs everything that is ready now, and what that makes ready, without waiting.
inline void drain(boost::asio::io_context& ctx)
{
    for (int i = 0; i < 100; ++i) {
        ctx.restart();
        if (ctx.poll() == 0) break;
    }
}

inline void drain(ASIO::EventLoop& loop)
{
    drain(loop.ioContext());
}

} // namespace TestSupport
