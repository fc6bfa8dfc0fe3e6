#pragma once
// qv::ViE::DeviceMonitor: watches for cameras that arrive or go away (udev's video4linux events, or
// the synthetic camera's scripted hot-plug) on the source's own thread. The first change of a burst
// arms a one-second wait on the engine's event loop; every change within it is folded in; then the
// engine rebuilds its device manager (onDevicesChanged) and each listener is told once. Listeners,
// close and the wait's handler run on the event loop; stop() joins the source's thread, so the
// monitor outlives everything that thread uses.

#include "ASIO/Timer.h"
#include "Media/Video/Capture/VideoDeviceMonitor.h"
#include "Utils/Mutex.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace qv::ViE {

// The video notification of the device-list listeners.
class DeviceMonitorListener {
public:
    virtual ~DeviceMonitorListener() = default;
    virtual void onVideoDevicesChanged() = 0;
};

class DeviceMonitor {
public:
    using Listener = DeviceMonitorListener;

    static constexpr std::chrono::milliseconds kFoldWindow{1000};

    DeviceMonitor(boost::asio::io_context& loop, std::function<void()> onDevicesChanged,
                  std::unique_ptr<Media::Video::Capture::VideoDeviceMonitor> source);
    ~DeviceMonitor();
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    void start();
    void stop();
    // Event loop only.
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    void close();

private:
    void onChange();
    void onTimer();

    boost::asio::io_context& m_loop;
    std::function<void()> m_onDevicesChanged;
    std::unique_ptr<Media::Video::Capture::VideoDeviceMonitor> m_source;
    ASIO::Timer::Ptr m_timer;
    std::set<Listener*> m_listeners;
    Utils::Mutex m_mutex; // pending and the arming of the wait
    bool m_pending TK_GUARDED_BY(m_mutex) = false;
    bool m_closed = false; // event loop
    std::shared_ptr<bool> m_alive;
};

} // namespace qv::ViE
