#include "ViE/DeviceMonitor.h"

#include "Log/Log.h"

#include <boost/asio/post.hpp>

#include <exception>

namespace qv::ViE {

DeviceMonitor::DeviceMonitor(boost::asio::io_context& loop, std::function<void()> onDevicesChanged,
                             std::unique_ptr<Media::Video::Capture::VideoDeviceMonitor> source)
    : m_loop(loop),
      m_onDevicesChanged(std::move(onDevicesChanged)),
      m_source(std::move(source)),
      m_timer(makeRef<ASIO::Timer>(loop)),
      m_alive(std::make_shared<bool>(true))
{
    start();
}

DeviceMonitor::~DeviceMonitor()
{
    stop();
    *m_alive = false;
    m_timer->stop();
}

void DeviceMonitor::start()
{
    LOG_EVT("Starting system events listening...");
    if (!m_source || !m_source->Start([this](bool, const std::string&) { onChange(); }))
        LOG_FLT("Failed to create devices monitor thread");
    LOG_EVT("Started system events listening");
}

void DeviceMonitor::stop()
{
    LOG_EVT("Stopping system events listening...");
    if (m_source) m_source->Stop();
    LOG_EVT("Stopped system events listening");
}

void DeviceMonitor::onChange()
{
    Utils::MutexLock lock(m_mutex);
    if (!m_pending) {
        m_pending = true;
        // The second counts from this change; the wait is armed on the loop.
        const auto due = std::chrono::steady_clock::now() + kFoldWindow;
        std::weak_ptr<bool> alive = m_alive;
        boost::asio::post(m_loop, [this, alive, due] {
            if (alive.expired() || !*alive.lock()) return;
            if (m_closed) return;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
            m_timer->start(uint32_t(std::max<int64_t>(0, left.count())), [this] { onTimer(); });
        });
    }
    // Logged once the wait is posted: whoever sees the line finds the wait on the loop.
    LOG_EVT("Video devices list has changed");
}

void DeviceMonitor::onTimer()
{
    if (m_closed) return;
    LOG_EVT("DeviceMonitor got device list changed event");
    {
        Utils::MutexLock lock(m_mutex);
        m_pending = false;
    }
    if (m_onDevicesChanged) m_onDevicesChanged();
    const std::set<Listener*> listeners = m_listeners;
    for (Listener* listener : listeners) {
        try {
            listener->onVideoDevicesChanged();
        } catch (const std::exception& e) {
            LOG_FLT("DeviceMonitor's listener(%p) failed to handle event about devices list changes: %s",
                    static_cast<void*>(listener), e.what());
        }
    }
}

void DeviceMonitor::addListener(Listener* listener)
{
    if (m_closed) {
        LOG_FLT("Failed to add listener(%p): DeviceMonitor is already closed", static_cast<void*>(listener));
        return;
    }
    if (m_listeners.insert(listener).second)
        LOG_EVT("DeviceMonitor got new listener(%p)", static_cast<void*>(listener));
    else
        LOG_EVT("DeviceMonitor's listener(%p) already exists", static_cast<void*>(listener));
}

void DeviceMonitor::removeListener(Listener* listener)
{
    if (m_listeners.erase(listener)) LOG_EVT("Removed DeviceMonitor's listener(%p)", static_cast<void*>(listener));
}

void DeviceMonitor::close()
{
    if (m_closed) return;
    LOG_EVT("Closing...");
    m_timer->stop();
    {
        Utils::MutexLock lock(m_mutex);
        m_pending = false;
    }
    m_closed = true;
    while (!m_listeners.empty()) removeListener(*m_listeners.begin());
    LOG_EVT("Closed");
}

} // namespace qv::ViE
