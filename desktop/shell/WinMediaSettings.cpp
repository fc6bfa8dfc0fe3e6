#include "WinMediaSettings.h"

WinMediaSettings::WinMediaSettings(Target target, Post engine, DevicesMonitor* voice, DevicesMonitor* video)
    : m_target(std::move(target)), m_engine(std::move(engine)), m_voice(voice), m_video(video)
{}

WinMediaSettings::~WinMediaSettings()
{
    stopDeviceMonitoring();
}

void WinMediaSettings::startDeviceMonitoring()
{
    if (m_monitoring) return;
    m_monitoring = true;
    for (DevicesMonitor* m : {m_voice, m_video})
        if (m) m->addListener(this);
}

void WinMediaSettings::stopDeviceMonitoring()
{
    if (!m_monitoring) return;
    m_monitoring = false;
    for (DevicesMonitor* m : {m_voice, m_video})
        if (m) m->removeListener(this);
}

// The tasks hold copies of the target: they may run after the settings are gone.
void WinMediaSettings::refresh()
{
    m_engine([refresh = m_target.refreshDevices] {
        if (refresh) refresh();
    });
}

void WinMediaSettings::onVolumeChanged(uint32_t volume, bool recording)
{
    m_engine([update = m_target.updateVolume, volume, recording] {
        if (update) update(volume, recording);
    });
}
