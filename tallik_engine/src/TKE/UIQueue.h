#pragma once
// TKE::UIQueue: tasks into the UI thread of one window. Any thread posts; the first post after a
// drain wakes the window through the subclass's wake-up, and the window's UI thread drains the
// queue with runAll(). Reference-counted; the window (or the application, for the main window)
// holds it.
#include "RefObj.h"
#include "TKE/TaskFifo.h"

#include <cstdint>
#include <functional>

namespace TKE {

class UIQueue : public RefObj {
public:
    using Task = std::function<void()>;
    using Ptr = RefObj::Ptr<UIQueue>;

    UIQueue();
    // Destroys the queued tasks without running them.
    ~UIQueue() override;

    // Append task; wakes through wakeUp() when the queue was idle.
    void post(Task task);
    // The same, waking through wakeUpInit() / wakeUpSync().
    void postInit(Task task);
    void postSync(Task task);
    // After delayMs on the engine thread, appends task to queue (waking it) while the application
    // runs; the task itself runs only while the application still runs. Dropped when the engine
    // thread does not exist.
    static void postDelayed(const Ptr& queue, uint32_t delayMs, Task task);

    // Runs every queued task; only on the UI thread of the queue's window.
    void runAll() { m_fifo.runAll(); }
    bool isIdle() const noexcept { return m_fifo.isIdle(); }

protected:
    // Called on the posting thread, outside the lock, once per idle-to-busy transition.
    virtual void wakeUpInit() = 0;
    virtual void wakeUp() = 0;
    virtual void wakeUpSync() = 0;

private:
    TaskFifo m_fifo;
};

} // namespace TKE
