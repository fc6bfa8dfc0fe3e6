#pragma once
// Tallik::Utils::Semaphore: orders asynchronous work of the UI thread: at most maxCount holders;
// the others wait in arrival order and the hold passes straight to the oldest. Not a thread lock.
#include "TallikRest/Completion.h"

#include <deque>
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class Semaphore {
public:
    using Signal = TallikRest::Signal;

    Semaphore(TKD::UiContext& ctx, int maxCount) : m_ctx(ctx), m_maxCount(maxCount) {}

    // Ends when the caller holds the semaphore (at once when a place is free).
    Signal::Ptr acquire();
    void release();

    // Runs action while holding the semaphore; released whether the action succeeds or fails.
    template <class T>
    std::shared_ptr<TallikRest::Completion<T>> synchronize(
        std::function<std::shared_ptr<TallikRest::Completion<T>>()> action)
    {
        auto out = TallikRest::Completion<T>::make();
        acquire()->then([this, action, out](const std::monostate*, std::exception_ptr) {
            std::shared_ptr<TallikRest::Completion<T>> running;
            try {
                running = action();
            } catch (...) {
                release();
                return out->fail(std::current_exception());
            }
            running->then([this, out](const T* value, std::exception_ptr error) {
                release();
                if (value)
                    out->complete(*value);
                else
                    out->fail(error);
            });
        });
        return out;
    }

    int count() const { return m_count; }
    int maxCount() const { return m_maxCount; }
    size_t waiting() const { return m_waiters.size(); }

private:
    TKD::UiContext& m_ctx;
    int m_maxCount;
    int m_count = 0;
    std::deque<Signal::Ptr> m_waiters;
};

} // namespace Tallik::Utils
