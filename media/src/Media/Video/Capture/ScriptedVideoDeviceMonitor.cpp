#include "Media/Video/Capture/ScriptedVideoDeviceMonitor.h"

#include <set>

namespace Media::Video::Capture {

namespace {
std::mutex g_startedMutex;
std::set<ScriptedVideoDeviceMonitor*> g_started;
} // namespace

size_t ScriptedVideoDeviceMonitor::AnnounceAll(bool arrival, const std::string& node)
{
    std::lock_guard lock(g_startedMutex);
    for (auto* monitor : g_started) monitor->Announce(arrival, node);
    return g_started.size();
}

ScriptedVideoDeviceMonitor::~ScriptedVideoDeviceMonitor()
{
    Stop();
}

bool ScriptedVideoDeviceMonitor::Start(Callback callback)
{
    Stop();
    {
        std::lock_guard lock(g_startedMutex);
        g_started.insert(this);
    }
    Utils::MutexLock lock(m_mutex);
    m_stop = false;
    m_thread = std::thread([this, callback = std::move(callback)] {
        Utils::MutexLock lock(m_mutex);
        for (;;) {
            lock.wait(m_wake, [this]() TK_REQUIRES(m_mutex) { return m_stop || !m_events.empty(); });
            if (m_stop) return;
            auto [arrival, node] = std::move(m_events.front());
            m_events.pop_front();
            lock.unlock();
            callback(arrival, node);
            lock.lock();
        }
    });
    return true;
}

void ScriptedVideoDeviceMonitor::Stop()
{
    {
        std::lock_guard lock(g_startedMutex);
        g_started.erase(this);
    }
    {
        Utils::MutexLock lock(m_mutex);
        if (!m_thread.joinable()) return;
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ScriptedVideoDeviceMonitor::Announce(bool arrival, const std::string& node)
{
    {
        Utils::MutexLock lock(m_mutex);
        m_events.emplace_back(arrival, node);
    }
    m_wake.notify_all();
}

} // namespace Media::Video::Capture
