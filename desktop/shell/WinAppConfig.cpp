/*
 * Delays the crash reporter until the configuration has its ids: onReady lets the base finish,
 * then passes both ids to the callback given at construction. The callback returns nothing, so
 * m_started, written through setStarted, is what links that start to the stop in the destructor.
 */
#include "WinAppConfig.h"

#include "CrashReporter.h"

#include "TKE/SecretServiceStore.h"

WinAppConfig::WinAppConfig(std::string directory, OnReady onReady)
    : UxAppConfig(std::move(directory), std::make_unique<TKE::SecretServiceStore>()), m_onReady(std::move(onReady))
{
    registerSection(&m_crashReports);
}

WinAppConfig::~WinAppConfig()
{
    if (m_started && stopCrashpad()) m_started = false;
}

void WinAppConfig::onReady(const std::string& deviceId, const std::string& subscriptionId)
{
    UxAppConfig::onReady(deviceId, subscriptionId);
    startCrashReporter(deviceId, subscriptionId);
}

bool WinAppConfig::startCrashReporter(const std::string& installationId, const std::string& subscriptionId)
{
    if (m_started) return true;
    // Without setStarted(true) during this call the result is false, and a later call runs the
    // callback again.
    if (m_onReady) m_onReady(installationId, subscriptionId);
    return m_started;
}

CrashReportsSection::Upload WinAppConfig::crashUpload()
{
    CrashReportsSection section;
    loadSection(section);
    return section.upload;
}

void WinAppConfig::setCrashUpload(CrashReportsSection::Upload upload)
{
    CrashReportsSection section;
    section.upload = upload;
    saveSection(section, 0);
}
