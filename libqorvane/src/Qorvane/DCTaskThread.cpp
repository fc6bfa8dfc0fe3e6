#include "Qorvane/DCTaskThread.h"

#include "Log/Log.h"
#include "Qorvane/CaptureThread.h"
#include "Qorvane/StdTaskThread.h"

namespace Qorvane {

namespace {

// Runs capture-thread tasks while there is no capture thread; started on first use, kept for the
// process's life.
StdTaskThread& fallback()
{
    static StdTaskThread* thread = [] {
        auto* t = new StdTaskThread("DC fallback");
        t->start();
        return t;
    }();
    return *thread;
}

} // namespace

DCTaskThread::DCTaskThread() = default;

DCTaskThread::~DCTaskThread() = default;

void DCTaskThread::wake()
{
    // Holds the queue until the task is destroyed, run or dropped.
    auto run = [self = RefObj::Ptr<DCTaskThread>(this)] { self->drain(); };
    CaptureThread* capture = CaptureThread::instance();
    if (capture && capture->postTask(run)) return;
    LOG_DBG("DCTaskThread[%p] - no capture thread, tasks run on the fallback thread", static_cast<void*>(this));
    fallback().post(std::move(run));
}

} // namespace Qorvane
