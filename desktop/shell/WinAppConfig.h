#pragma once
// WinAppConfig: the interface's configuration file "Tallik.json" (tokens in the desktop's secret
// service) with the shell's "crash_reports" section; when it reports itself ready, the crash
// reporter starts.
#include "CrashReportsSection.h"
#include "TKD/UxAppConfig.h"

#include <functional>

class WinAppConfig : public TKD::UxAppConfig {
public:
    using OnReady = std::function<void(const std::string& deviceId, const std::string& subscriptionId)>;

    WinAppConfig(std::string directory, OnReady onReady);

    void onReady(const std::string& deviceId, const std::string& subscriptionId) override;

    // The stored answer to sending crash reports; set stores it at once.
    CrashReportsSection::Upload crashUpload();
    void setCrashUpload(CrashReportsSection::Upload upload);

private:
    OnReady m_onReady;
    CrashReportsSection m_crashReports;
};
