#pragma once
// TestSupport::waitFor: for work of other threads, true once done() holds; false when it still
// does not after limit (a guard against a hang, not a timing assertion). It yields between tests
// of done() and never sleeps.
#include <chrono>
#include <functional>
#include <thread>

namespace TestSupport {

inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return done();
        std::this_thread::yield();
    }
    return true;
}

} // namespace TestSupport
