#include "SSE/QVCodecThread.h"

#include "Utils/SOM.h"

#include <mutex>

namespace qv::SSE {

QVCodecThread* QVCodecThread::instance = nullptr;

namespace {

std::mutex g_lock;

QVCodecThread* make()
{
    auto* t = new QVCodecThread(); // the process-wide reference
    t->start();
    return t;
}

// Made on first use (the first screen stream) and stopped at the program's end; the thread holds
// its own reference meanwhile.
class Handler : public Utils::SOM::Handler {
public:
    Handler() noexcept : Utils::SOM::Handler(75, 75) {}
    void create() override {}
    void destroy() override
    {
        QVCodecThread* t;
        {
            std::lock_guard<std::mutex> lock(g_lock);
            t = QVCodecThread::instance;
            QVCodecThread::instance = nullptr;
        }
        if (!t) return;
        t->stop(true);
        t->release();
    }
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
    std::lock_guard<std::mutex> lock(g_lock);
    if (!instance) instance = make();
    return RefObj::Ptr<Qorvane::ATaskThread>(instance);
}

} // namespace qv::SSE
