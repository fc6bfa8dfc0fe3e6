#pragma once
// Runs an event loop on the test thread: until a condition holds (with a bound), or until nothing
// is ready. No test sleeps; this is how tests wait.
#include "ASIO/EventLoop.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>

namespace TestSupport {

// How long a test waits for what it expects by default; reached only when the test fails.
inline constexpr std::chrono::milliseconds kPumpLimit{20000};

// Runs ready handlers of the context until cond() is true or limit passes; returns cond(). Keeps
// waiting while the context has no work: cond() may turn true on another thread.
inline bool pumpUntil(boost::asio::io_context& ctx, const std::function<bool()>& cond,
                      std::chrono::milliseconds limit = kPumpLimit)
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
                      std::chrono::milliseconds limit = kPumpLimit)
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
