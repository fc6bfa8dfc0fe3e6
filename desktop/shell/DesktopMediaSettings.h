#pragma once
// DesktopMediaSettings: the program's media settings. While they watch the devices (a call, or a
// screen that shows them, needs them) WinMediaSettings listens to the device monitor (by default
// the engines', EngineDevicesMonitor): a changed device list re-reads the lists, and the system
// volumes of the microphone and the speakers become the settings' volumes as they change. Engine
// thread, as the media settings.
#include "DevicesMonitor.h"
#include "TKE/Conf/MediaSettings.h"
#include "WinMediaSettings.h"

#include <memory>

class DesktopMediaSettings : public TKE::Conf::MediaSettings {
public:
    // engine: hands a task to the engine thread (by default the engine thread's, once it runs);
    // monitor: what to listen to (by default the engines' monitors).
    explicit DesktopMediaSettings(WinMediaSettings::Post engine = {}, DevicesMonitor* monitor = nullptr);
    ~DesktopMediaSettings() override;

protected:
    void startDevicesMonitoring() override { m_watch.startDeviceMonitoring(); }
    void stopDevicesMonitoring() override { m_watch.stopDeviceMonitoring(); }

private:
    std::unique_ptr<DevicesMonitor> m_engines;
    WinMediaSettings m_watch;
};
