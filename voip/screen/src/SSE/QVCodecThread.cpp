/*
 * Keeps one codec thread for the process behind a lock: a handler registered during static
 * initialisation creates and stops it, and get makes it on demand.
 */
#include "SSE/QVCodecThread.h"

#include "Utils/SOM.h"

namespace qv::SSE {

Utils::Mutex QVCodecThread::s_lock;
QVCodecThread* QVCodecThread::instance = nullptr;

namespace {

// Made and started at the program's start, stopped at its end; the instance holds its own
// reference meanwhile.
class Handler : public Utils::SOM::Handler {
public:
    Handler() noexcept : Utils::SOM::Handler(75, 75) {}
    void create() override { QVCodecThread::get(); }
    void destroy() override { QVCodecThread::stopInstance(); }
};

const bool g_registered = [] {
    Utils::SOM::instance().addHandler(new Handler());
    return true;
}();

} // namespace

QVCodecThread::QVCodecThread() : StdTaskThread("QVC") {}

QVCodecThread::~QVCodecThread()
{
    stop(true);
}

RefObj::Ptr<Qorvane::ATaskThread> QVCodecThread::get()
{
    Utils::MutexLock guard(s_lock);
    if (!instance) {
        instance = new QVCodecThread(); // the process-wide reference
        instance->start();
    }
    // The caller gets a reference of its own, so its pointer stays valid after stopInstance.
    return RefObj::Ptr<Qorvane::ATaskThread>(instance);
}

RefObj::Ptr<Qorvane::ATaskThread> QVCodecThread::current()
{
    Utils::MutexLock guard(s_lock);
    return RefObj::Ptr<Qorvane::ATaskThread>(instance);
}

void QVCodecThread::stopInstance()
{
    QVCodecThread* t;
    {
        Utils::MutexLock guard(s_lock);
        t = instance;
        // Cleared under the lock but stopped outside it, so a task still running can call get or
        // current without blocking on this lock.
        instance = nullptr;
    }
    if (!t) return;
    t->stop(true);
    // Gives back the process-wide reference taken in get.
    t->release();
}

} // namespace qv::SSE
