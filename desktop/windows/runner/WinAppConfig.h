#pragma once
// WinAppConfig: the interface's configuration file "Tallik.json" (tokens in the desktop's secret
// service); when it reports itself ready, the crash reporter starts.
#include "TKD/UxAppConfig.h"

#include <functional>

class WinAppConfig : public TKD::UxAppConfig {
public:
    using OnReady = std::function<void(const std::string& deviceId, const std::string& subscriptionId)>;

    WinAppConfig(std::string directory, OnReady onReady);

    void onReady(const std::string& deviceId, const std::string& subscriptionId) override;

private:
    OnReady m_onReady;
};
