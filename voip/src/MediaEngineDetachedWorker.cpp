/*
 * Puts the engines to stop into a set, hands it to a worker thread that stops them one after
 * another, and has the service loop drop the finished worker from the registry.
 */
#include "MediaEngineDetachedWorker.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "Log/Logger.h"
#include "OLCManager.h"
#include "VoIPService.h"

#include <exception>

namespace qv {

void MediaEngineDetachedWorker::stopEngines(const std::vector<MediaEngine::Ptr>& engines)
{
    // The set skips null pointers and merges duplicates, so an engine listed twice is stopped
    // once.
    Engines set;
    for (const auto& engine : engines)
        if (engine) set.insert(engine);
    if (set.empty()) return;
    auto worker = std::make_shared<MediaEngineDetachedWorker>();
    // Registered before it starts, so the removal posted by onFinished finds the worker already in
    // the registry.
    OLCManager::instance().addDetachedWorker(worker);
    worker->start(
        [](Engines dropped) {
            Log::Logger::setThreadName("MEDSTOP");
            for (const auto& engine : dropped) {
                try {
                    engine->stop();
                } catch (const std::exception& e) {
                    LOG_FLT("Detached media worker: stopping an engine failed: %s", e.what());
                }
            }
        },
        std::move(set));
}

void MediaEngineDetachedWorker::onFinished()
{
    ASIO::EventLoop* loop = VoIPService::instance().getIOService();
    if (!loop) return; // the service's stop joins it
    std::weak_ptr<DetachedWorker<Engines>> weak = weak_from_this();
    // Held weakly, so a worker that is already gone makes the posted body do nothing.
    loop->post([weak] {
        if (auto self = weak.lock())
            OLCManager::instance().removeDetachedWorker(static_cast<MediaEngineDetachedWorker*>(self.get()));
    });
}

} // namespace qv
