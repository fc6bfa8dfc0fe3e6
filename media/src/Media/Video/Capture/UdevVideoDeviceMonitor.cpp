#include "Media/Video/Capture/UdevVideoDeviceMonitor.h"

#include "Log/Log.h"
#include "Log/Logger.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Media::Video::Capture {

UdevVideoDeviceMonitor::~UdevVideoDeviceMonitor()
{
    Stop();
}

bool UdevVideoDeviceMonitor::Start(Callback callback)
{
    Stop();
    m_udev = udev_new();
    if (m_udev) m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (m_monitor && (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "video4linux", nullptr) < 0 ||
                      udev_monitor_enable_receiving(m_monitor) < 0)) {
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
    }
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC);
    if (!m_monitor || m_stopEvent < 0) {
        LOG_WRN("Video device monitor: udev is not reachable");
        Stop();
        return false;
    }
    m_thread = std::thread([this, callback = std::move(callback)] { run(callback); });
    return true;
}

void UdevVideoDeviceMonitor::run(Callback callback)
{
    Log::Logger::setThreadName("VIDEVMON");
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
        if (action && node && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0))
            callback(std::strcmp(action, "add") == 0, node);
        udev_device_unref(device);
    }
}

void UdevVideoDeviceMonitor::Stop()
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

} // namespace Media::Video::Capture
