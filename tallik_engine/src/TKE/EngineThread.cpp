/*
 * Publishes the newest engine thread object through an atomic pointer, so other threads can look
 * it up without a lock.
 */
#include "TKE/EngineThread.h"

#include <atomic>

namespace TKE {

namespace {
std::atomic<EngineThread*> g_engine{nullptr};
}

EngineThread::EngineThread() : ASIO::Processor(kName)
{
    g_engine.store(this, std::memory_order_release);
}

EngineThread::~EngineThread()
{
    EngineThread* self = this;
    // Clears the pointer only if it still names this object; a newer engine thread stays
    // published.
    g_engine.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

EngineThread* EngineThread::instance() noexcept
{
    return g_engine.load(std::memory_order_acquire);
}

} // namespace TKE
