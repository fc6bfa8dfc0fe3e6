#pragma once
// WinMediaSettings: the engine's media settings with the device watch of the desktop: while the
// settings are active, device-list changes of the media engines' monitors re-read the device lists
// and their system-volume changes update the volumes, each on the engine thread (DeviceWatch).
// Engine thread.
#include "DeviceWatch.h"
#include "QvDevicesMonitor.h"
#include "TKE/Conf/MediaSettings.h"

#include <memory>

class WinMediaSettings : public TKE::Conf::MediaSettings {
public:
    // monitor: the devices' monitor, the media engines' when null; engine: where the changes are
    // handled, the engine thread when null.
    explicit WinMediaSettings(DeviceMonitorPort* monitor = nullptr, ASIO::EventLoop* engine = nullptr);
    ~WinMediaSettings() override;

protected:
    void startDevicesMonitoring() override;
    void stopDevicesMonitoring() override;

private:
    QvDevicesMonitor m_engines;
    DeviceMonitorPort* m_monitor;
    ASIO::EventLoop* m_loop;
    std::unique_ptr<DeviceWatch> m_watch;
};
