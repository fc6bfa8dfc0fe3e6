#pragma once
// Qorvane::CaptureThread: what the screen-share client needs of the screen-capture thread: a way
// to run a task on it, and the listeners it hands its pictures to. The capture subsystem sets the
// process-wide instance while its thread runs (none in a headless process).
#include <atomic>
#include <functional>

namespace Qorvane {

class CaptureListener;

class CaptureThread {
public:
    virtual ~CaptureThread() = default;
    // Queues task to run on the capture thread; false when the thread no longer takes tasks.
    virtual bool postTask(std::function<void()> task) = 0;
    // Registers a listener on the capture thread (its added notification follows there); false
    // when the thread takes none.
    virtual bool addListener(CaptureListener*) { return false; }
    // Unregisters it on the capture thread, which then calls its removed notification.
    virtual void removeListener(CaptureListener*) {}

    static CaptureThread* instance() noexcept { return s_instance.load(std::memory_order_acquire); }
    static void setInstance(CaptureThread* thread) noexcept { s_instance.store(thread, std::memory_order_release); }

private:
    static inline std::atomic<CaptureThread*> s_instance{nullptr};
};

} // namespace Qorvane
