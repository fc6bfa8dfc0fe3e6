#pragma once
// Media::Video::Capture::UdevVideoDeviceMonitor: the udev monitor of the video4linux subsystem on
// its thread ("WINVDEVS", the camera monitor's name in the log); "add" and "remove" actions of
// nodes are reported. Start fails (false) when udev cannot be reached.

#include "Media/System/UdevMonitor.h"
#include "Media/Video/Capture/VideoDeviceMonitor.h"

namespace Media::Video::Capture {

class UdevVideoDeviceMonitor final : public VideoDeviceMonitor {
public:
    UdevVideoDeviceMonitor() : m_monitor("video4linux", "WINVDEVS") {}

    bool Start(Callback callback) override;
    void Stop() override { m_monitor.Stop(); }

private:
    System::UdevMonitor m_monitor;
};

} // namespace Media::Video::Capture
