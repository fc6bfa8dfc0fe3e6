#pragma once
// The product's media half (installMediaHalf) on a loop for a test's life; whatever parameter-set
// and dispatcher factories were installed before come back after.
#include "MediaInstall.h"
#include "MediaSet.h"
#include "OLCManager.h"

#include <memory>

namespace MediaTest {

struct ScopedMediaHalf {
    explicit ScopedMediaHalf(ASIO::EventLoop& loop)
        : sets(qv::MediaSetFactory::current()), dispatchers(qv::OLCManager::instance().dispatcherFactory())
    {
        qv::installMediaHalf(loop);
    }
    ~ScopedMediaHalf()
    {
        qv::MediaSetFactory::install(sets);
        qv::OLCManager::instance().setDispatcherFactory(dispatchers);
    }
    ScopedMediaHalf(const ScopedMediaHalf&) = delete;
    ScopedMediaHalf& operator=(const ScopedMediaHalf&) = delete;

    std::shared_ptr<qv::MediaSetFactory> sets;
    qv::MediaControl::Factory dispatchers;
};

} // namespace MediaTest
