/*
 * Keeps the process-wide media set factory in one mutex-guarded slot; current() returns a shared
 * copy, null before the first install(), so a caller's factory survives being replaced.
 */
#include "MediaSet.h"

#include <mutex>

namespace qv {

namespace {

std::mutex& factoryLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<MediaSetFactory>& factorySlot()
{
    static std::shared_ptr<MediaSetFactory> factory;
    return factory;
}

} // namespace

void MediaSetFactory::install(std::shared_ptr<MediaSetFactory> factory)
{
    std::lock_guard<std::mutex> guard(factoryLock());
    factorySlot() = std::move(factory);
}

std::shared_ptr<MediaSetFactory> MediaSetFactory::current()
{
    std::lock_guard<std::mutex> guard(factoryLock());
    return factorySlot();
}

} // namespace qv
