/*
 * Listens to device monitors and moves each notification onto the event loop chosen by engine().
 * When no loop is available the notification is dropped.
 */
#include "WinMediaSettings.h"

#include "ASIO/EventLoop.h"
#include "TKE/EngineThread.h"

WinMediaSettings::WinMediaSettings(DeviceMonitorPort* monitors, ASIO::EventLoop* engine)
    : m_monitors(monitors ? monitors : &m_engines), m_loop(engine)
{}

WinMediaSettings::~WinMediaSettings()
{
    // A virtual call in a destructor runs this class's version. The listener is removed here,
    // while m_engines still exists.
    stopDevicesMonitoring();
}

ASIO::EventLoop* WinMediaSettings::engine() const
{
    return m_loop ? m_loop : TKE::EngineThread::instance();
}

void WinMediaSettings::startDevicesMonitoring()
{
    // The flag keeps repeated starts from adding the listener twice, and lets a stop without a
    // start do nothing.
    if (m_monitoring) return;
    m_monitoring = true;
    m_monitors->addListener(this);
}

void WinMediaSettings::stopDevicesMonitoring()
{
    if (!m_monitoring) return;
    m_monitoring = false;
    m_monitors->removeListener(this);
}

void WinMediaSettings::onDevicesChanged()
{
    refresh();
}

void WinMediaSettings::onVolumeChanged(uint32_t volume, bool recording)
{
    if (ASIO::EventLoop* loop = engine())
        loop->post([this, volume, recording] { onSystemVolume(static_cast<int32_t>(volume), recording); });
}

void WinMediaSettings::refresh()
{
    if (ASIO::EventLoop* loop = engine()) loop->post([this] { refreshDevices(); });
}
