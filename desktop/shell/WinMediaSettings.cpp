#include "WinMediaSettings.h"

WinMediaSettings::WinMediaSettings(Target target, ASIO::EventLoop& engine, DevicesMonitor* voice, DevicesMonitor* video)
    : m_target(std::move(target)), m_engine(engine), m_voice(voice), m_video(video)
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

void WinMediaSettings::refresh()
{
    m_engine.post([this] {
        if (m_target.refreshDevices) m_target.refreshDevices();
    });
}

void WinMediaSettings::onVolumeChanged(uint32_t volume, bool recording)
{
    m_engine.post([this, volume, recording] {
        if (m_target.updateVolume) m_target.updateVolume(volume, recording);
    });
}
