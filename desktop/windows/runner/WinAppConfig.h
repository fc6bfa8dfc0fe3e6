#pragma once
// WinAppConfig: the configuration file "Tallik.json" of the data folder with the tokens in the
// desktop's secret service and the windows' "placement" section; when it reports itself ready,
// the crash reporter starts.
#include "PlacementSection.h"
#include "TKE/FileAppConfig.h"

#include <functional>

class WinAppConfig : public TKE::FileAppConfig {
public:
    using OnReady = std::function<void(const std::string& deviceId, const std::string& subscriptionId)>;

    WinAppConfig(std::string directory, OnReady onReady);

    void onReady(const std::string& deviceId, const std::string& subscriptionId) override;

private:
    OnReady m_onReady;
    PlacementSection m_placement;
};
