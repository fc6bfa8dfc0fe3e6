#pragma once
// TKD::UxAppConfig: the configuration file with the interface's sections "ui", "placement" and
// "lobby" after the engine's, and the placement savers of the host windows. The file work (temp
// file, flush, rename, mode 0600, tokens in the Secret Service) is the engine's FileAppConfig.
#include "TKD/LobbySection.h"
#include "TKD/PlacementSection.h"
#include "TKD/UISection.h"
#include "TKE/FileAppConfig.h"

namespace TKD {

class UxAppConfig : public TKE::FileAppConfig {
public:
    explicit UxAppConfig(std::string directory, std::unique_ptr<TKE::TokenStore> tokens = nullptr);
    ~UxAppConfig() override;

    void onReady(const std::string& deviceId, const std::string& subscriptionId) override;

    // Any thread: stores one window's rectangle, keeping the other's, and saves after
    // placementDelaySeconds (one write for every change made meanwhile).
    void saveMainPlacement(int32_t x, int32_t y, uint32_t width, uint32_t height);
    void saveConfPlacement(int32_t x, int32_t y, uint32_t width, uint32_t height);

    uint32_t placementDelaySeconds = 10;

private:
    void savePlacement(bool mainWindow, const PlacementSection::Rect& rect);

    UISection m_ui;
    PlacementSection m_placement;
    LobbySection m_lobby;
};

} // namespace TKD
