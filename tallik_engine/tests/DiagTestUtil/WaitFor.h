#pragma once
// Waits of the diagnostics tests for work of other threads: bounded, without sleeping.
#include <chrono>
#include <functional>
#include <thread>

namespace DiagTest {

// True once done() holds; false when it still does not after limit.
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return done();
        std::this_thread::yield();
    }
    return true;
}

} // namespace DiagTest
