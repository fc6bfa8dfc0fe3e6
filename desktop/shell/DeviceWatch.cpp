/*
 * Passes device and volume notifications from up to two monitors to the target's functions by
 * posting tasks to the engine's loop. A flag keeps registration balanced, so a repeated start or
 * stop does nothing.
 */
#include "DeviceWatch.h"

DeviceWatch::DeviceWatch(Target target, ASIO::EventLoop& engine, DeviceMonitorPort* voice, DeviceMonitorPort* video)
    : m_target(std::move(target)), m_engine(engine), m_voice(voice), m_video(video)
{}

DeviceWatch::~DeviceWatch()
{
    // The monitors were given a plain pointer to this listener, so it is taken out before the
    // object goes.
    stopDeviceMonitoring();
}

void DeviceWatch::startDeviceMonitoring()
{
    if (m_monitoring) return;
    m_monitoring = true;
    for (DeviceMonitorPort* m : {m_voice, m_video})
        if (m) m->addListener(this);
}

void DeviceWatch::stopDeviceMonitoring()
{
    if (!m_monitoring) return;
    m_monitoring = false;
    for (DeviceMonitorPort* m : {m_voice, m_video})
        if (m) m->removeListener(this);
}

void DeviceWatch::refresh()
{
    m_engine.post([this] {
        if (m_target.refreshDevices) m_target.refreshDevices();
    });
}

void DeviceWatch::onVolumeChanged(uint32_t volume, bool recording)
{
    m_engine.post([this, volume, recording] {
        if (m_target.updateVolume) m_target.updateVolume(volume, recording);
    });
}
