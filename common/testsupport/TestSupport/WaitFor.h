#pragma once
// TestSupport::waitFor: for work of other threads, true once done() holds; false when it still
// does not after limit (a guard against a hang, not a timing assertion). It yields between tests
// of done() for the first millisecond, then waits 200 µs between them: a waiting test that spun
// on a busy machine took the cores of the threads it was waiting for.
#include <chrono>
#include <functional>
#include <thread>

namespace TestSupport {

inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + limit;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now > deadline) return done();
        if (now - start < std::chrono::milliseconds(1))
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace TestSupport
