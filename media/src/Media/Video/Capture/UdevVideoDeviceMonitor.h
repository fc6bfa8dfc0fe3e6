#pragma once
// Media::Video::Capture::UdevVideoDeviceMonitor: a udev monitor of the video4linux subsystem on a
// thread ("VIDEVMON") that waits on the monitor and a stop event; "add" and "remove" actions of
// nodes are reported. Start fails (false) when udev cannot be reached.

#include "Media/Video/Capture/VideoDeviceMonitor.h"

#include <thread>

struct udev;
struct udev_monitor;

namespace Media::Video::Capture {

class UdevVideoDeviceMonitor final : public VideoDeviceMonitor {
public:
    UdevVideoDeviceMonitor() = default;
    ~UdevVideoDeviceMonitor() override;
    UdevVideoDeviceMonitor(const UdevVideoDeviceMonitor&) = delete;
    UdevVideoDeviceMonitor& operator=(const UdevVideoDeviceMonitor&) = delete;

    bool Start(Callback callback) override;
    void Stop() override;

private:
    void run(Callback callback);

    ::udev* m_udev = nullptr;
    ::udev_monitor* m_monitor = nullptr;
    int m_stopEvent = -1;
    std::thread m_thread;
};

} // namespace Media::Video::Capture
