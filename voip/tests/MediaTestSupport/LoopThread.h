#pragma once
// A transport loop on a thread of its own for media tests, and a way to run work on it and wait.
#include "ASIO/Processor.h"

#include <future>
#include <utility>

namespace MediaTest {

class LoopThread {
public:
    LoopThread() : loop("MTE-TEST") { loop.start(); }
    ~LoopThread() { loop.stop(true); }

    template <class F>
    auto run(F&& fn) -> decltype(fn())
    {
        std::packaged_task<decltype(fn())()> task(std::forward<F>(fn));
        auto result = task.get_future();
        loop.post([&task] { task(); });
        return result.get();
    }

    ASIO::Processor loop;
};

} // namespace MediaTest
