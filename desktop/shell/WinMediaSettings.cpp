#include "WinMediaSettings.h"

#include "TKE/EngineThread.h"

WinMediaSettings::WinMediaSettings(DeviceMonitorPort* monitor, ASIO::EventLoop* engine)
    : m_monitor(monitor ? monitor : &m_engines), m_loop(engine)
{}

WinMediaSettings::~WinMediaSettings()
{
    m_watch.reset();
}

void WinMediaSettings::startDevicesMonitoring()
{
    if (!m_watch) {
        ASIO::EventLoop* loop = m_loop ? m_loop : TKE::EngineThread::instance();
        if (!loop) return;
        DeviceWatch::Target target;
        target.refreshDevices = [this] { refreshDevices(); };
        target.updateVolume = [this](uint32_t volume, bool recording) {
            onSystemVolume(static_cast<int32_t>(volume), recording);
        };
        m_watch = std::make_unique<DeviceWatch>(std::move(target), *loop, m_monitor, nullptr);
    }
    m_watch->startDeviceMonitoring();
}

void WinMediaSettings::stopDevicesMonitoring()
{
    if (m_watch) m_watch->stopDeviceMonitoring();
}
