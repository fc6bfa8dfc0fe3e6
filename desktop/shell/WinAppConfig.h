#pragma once
// WinAppConfig: the interface's configuration file "Tallik.json" (tokens in the desktop's secret
// service) with the shell's "crash_reports" section; when it reports itself ready, the crash
// reporter starts, and when it ends, a started reporter stops.
#include "CrashReportsSection.h"
#include "TKD/UxAppConfig.h"

#include <functional>

class WinAppConfig : public TKD::UxAppConfig {
public:
    using OnReady = std::function<void(const std::string& deviceId, const std::string& subscriptionId)>;

    WinAppConfig(std::string directory, OnReady onReady);
    ~WinAppConfig() override;

    // The base's notification, then startCrashReporter.
    void onReady(const std::string& deviceId, const std::string& subscriptionId) override;
    // True at once when the reporter runs; else the start (the application's, given at
    // construction) and whether the reporter runs now.
    bool startCrashReporter(const std::string& installationId, const std::string& subscriptionId);

    // The stored answer to sending crash reports; set stores it at once.
    CrashReportsSection::Upload crashUpload();
    void setCrashUpload(CrashReportsSection::Upload upload);

    // Whether the crash reporter runs (set by whoever started it).
    bool started() const { return m_started; }
    void setStarted(bool started) { m_started = started; }

private:
    OnReady m_onReady;
    bool m_started = false;
    CrashReportsSection m_crashReports;
};
