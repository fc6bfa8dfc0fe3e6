#pragma once
// WinMediaSettings: the engine's media settings with the desktop's device watch. Between the start
// and the stop of device monitoring it listens to the media engines' device monitors (the voice
// engine's audio devices and volumes, the video engine's cameras); each notification, and the UI's
// refresh, reaches the settings as a task on the engine thread, never on a monitor's thread.
// Engine thread, except the listener face (the monitors' threads) and refresh (any thread).
#include "DeviceMonitorPort.h"
#include "QvDevicesMonitor.h"
#include "TKE/Conf/MediaSettings.h"

namespace ASIO {
class EventLoop;
}

class WinMediaSettings : public TKE::Conf::MediaSettings, public DeviceMonitorPort::Listener {
public:
    // monitors: the devices' monitors, the media engines' when null; engine: where the changes are
    // handled, the engine thread when null.
    explicit WinMediaSettings(DeviceMonitorPort* monitors = nullptr, ASIO::EventLoop* engine = nullptr);
    ~WinMediaSettings() override;

    // Posts the re-reading of every device list.
    void onDevicesChanged() override;
    // Posts the volume update: recording true for the microphone, false for the speakers.
    void onVolumeChanged(uint32_t volume, bool recording) override;
    // The UI's device refresh: posts the re-reading of every device list.
    void refresh();

protected:
    void startDevicesMonitoring() override;
    void stopDevicesMonitoring() override;

private:
    ASIO::EventLoop* engine() const;

    QvDevicesMonitor m_engines;
    DeviceMonitorPort* m_monitors;
    ASIO::EventLoop* m_loop;
    bool m_monitoring = false;
};
