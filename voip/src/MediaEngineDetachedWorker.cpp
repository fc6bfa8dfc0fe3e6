#include "MediaEngineDetachedWorker.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "Log/Logger.h"
#include "OLCManager.h"
#include "VoIPService.h"

#include <exception>
#include <system_error>

namespace qv {

MediaEngineDetachedWorker::~MediaEngineDetachedWorker()
{
    if (!m_thread.joinable()) return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void MediaEngineDetachedWorker::stopEngines(std::vector<MediaEngine::Ptr> engines)
{
    if (engines.empty()) return;
    auto worker = std::make_shared<MediaEngineDetachedWorker>();
    OLCManager::instance().addDetachedWorker(worker);
    worker->start(std::move(engines));
}

void MediaEngineDetachedWorker::start(std::vector<MediaEngine::Ptr> engines)
{
    Utils::MutexLock guard(m_lock);
    m_running = true;
    m_thread = std::thread([self = shared_from_this(), engines = std::move(engines)]() mutable {
        self->run(std::move(engines));
    });
}

bool MediaEngineDetachedWorker::running() const
{
    Utils::MutexLock guard(m_lock);
    return m_running;
}

void MediaEngineDetachedWorker::join()
{
    if (!m_thread.joinable()) return;
    if (m_thread.get_id() == std::this_thread::get_id())
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur),
                                "boost thread: trying joining itself");
    m_thread.join();
}

void MediaEngineDetachedWorker::run(std::vector<MediaEngine::Ptr> engines)
{
    Log::Logger::setThreadName("MEDSTOP");
    for (auto& engine : engines) {
        try {
            engine->stop();
        } catch (const std::exception& e) {
            LOG_FLT("Detached media worker: stopping an engine failed: %s", e.what());
        }
    }
    engines.clear();
    {
        Utils::MutexLock guard(m_lock);
        m_running = false;
    }
    finished();
}

void MediaEngineDetachedWorker::finished()
{
    ASIO::EventLoop* loop = VoIPService::instance().getIOService();
    if (!loop) return; // the service's stop joins it
    std::weak_ptr<MediaEngineDetachedWorker> weak = weak_from_this();
    loop->post([weak] {
        if (auto self = weak.lock()) OLCManager::instance().removeDetachedWorker(self.get());
    });
}

} // namespace qv
