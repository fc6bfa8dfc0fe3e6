#include "Media/System/UdevMonitor.h"

#include "Log/Log.h"
#include "Log/Logger.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace Media::System {

UdevMonitor::UdevMonitor(std::string subsystem, std::string threadName)
    : m_subsystem(std::move(subsystem)), m_threadName(std::move(threadName))
{}

UdevMonitor::~UdevMonitor()
{
    Stop();
}

bool UdevMonitor::Start(Callback callback)
{
    Stop();
    m_udev = udev_new();
    if (m_udev) m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (m_monitor && (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, m_subsystem.c_str(), nullptr) < 0 ||
                      udev_monitor_enable_receiving(m_monitor) < 0)) {
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
    }
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC);
    if (!m_monitor || m_stopEvent < 0) {
        LOG_WRN("Device monitor of %s: udev is not reachable", m_subsystem.c_str());
        Stop();
        return false;
    }
    m_thread = std::thread([this, callback = std::move(callback)] { run(callback); });
    return true;
}

void UdevMonitor::run(Callback callback)
{
    Log::Logger::setThreadName(m_threadName.c_str());
    const int fd = udev_monitor_get_fd(m_monitor);
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        udev_device* device = udev_monitor_receive_device(m_monitor);
        if (!device) continue;
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        if (action) callback(action, node ? node : "");
        udev_device_unref(device);
    }
}

void UdevMonitor::Stop()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stopEvent, &one, sizeof one);
        m_thread.join();
    }
    if (m_stopEvent >= 0) ::close(m_stopEvent);
    m_stopEvent = -1;
    if (m_monitor) udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev) udev_unref(m_udev);
    m_udev = nullptr;
}

} // namespace Media::System
