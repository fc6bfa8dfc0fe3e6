#include "TKD/UxAppConfig.h"

#include "Log/Log.h"

namespace TKD {

UxAppConfig::UxAppConfig(std::string directory, std::unique_ptr<TKE::TokenStore> tokens)
    : FileAppConfig(std::move(directory), std::move(tokens))
{
    registerSection(&m_ui);
    registerSection(&m_placement);
    registerSection(&m_lobby);
}

UxAppConfig::~UxAppConfig() = default;

void UxAppConfig::onReady(const std::string& deviceId, const std::string& subscriptionId)
{
    LOG_INF("Application config ready for device [%s], subscription id [%s]", deviceId.c_str(), subscriptionId.c_str());
}

void UxAppConfig::saveMainPlacement(int32_t x, int32_t y, uint32_t width, uint32_t height)
{
    savePlacement(true, PlacementSection::Rect{x, y, width, height});
}

void UxAppConfig::saveConfPlacement(int32_t x, int32_t y, uint32_t width, uint32_t height)
{
    savePlacement(false, PlacementSection::Rect{x, y, width, height});
}

void UxAppConfig::savePlacement(bool mainWindow, const PlacementSection::Rect& rect)
{
    PlacementSection placement;
    loadSection(placement);
    (mainWindow ? placement.main : placement.conf) = rect;
    saveSection(placement, placementDelaySeconds);
}

} // namespace TKD
