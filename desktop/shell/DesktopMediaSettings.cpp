/*
 * Binds the media settings to a device monitor, their own or the caller's, through callbacks that
 * look up the current settings first.
 */
#include "DesktopMediaSettings.h"

#include "EngineDevicesMonitor.h"
#include "TKE/EngineThread.h"

namespace {

// On the engine thread, where the settings are also destroyed: a task that comes after them does
// nothing.
WinMediaSettings::Target targetOf(DesktopMediaSettings* settings)
{
    WinMediaSettings::Target t;
    t.refreshDevices = [settings] {
        // The captured pointer keeps nothing alive, so it is compared before it is dereferenced.
        if (TKE::Conf::MediaSettings::instance() == settings) settings->refreshDevices();
    };
    t.updateVolume = [settings](uint32_t volume, bool recording) {
        if (TKE::Conf::MediaSettings::instance() == settings)
            settings->onSystemVolume(static_cast<int32_t>(volume), recording);
    };
    return t;
}

} // namespace

// A given monitor stays the caller's and must outlive this object; m_engines is then null.
DesktopMediaSettings::DesktopMediaSettings(WinMediaSettings::Post engine, DevicesMonitor* monitor)
    : m_engines(monitor ? nullptr : std::make_unique<EngineDevicesMonitor>()),
      m_watch(targetOf(this),
              engine ? std::move(engine)
                     : [](std::function<void()> task) {
                           // Looked up at each post; without an engine thread the task is dropped.
                           if (TKE::EngineThread* e = TKE::EngineThread::instance()) e->post(std::move(task));
                       },
              monitor ? monitor : m_engines.get(), nullptr)
{}

DesktopMediaSettings::~DesktopMediaSettings()
{
    // By the base destructor, the stopDevicesMonitoring override is no longer reachable.
    m_watch.stopDeviceMonitoring();
}
