#include "TKD/UxAppConfigBridge.h"

#include "TKE/AppConfig.h"

namespace TKD {

void UxAppConfigBridge::loadIfStale(TKE::ConfigSection& copy)
{
    if (!copy.isLoaded()) {
        if (TKE::AppConfig* config = TKE::AppConfig::instance()) config->loadSection(copy);
    }
}

UISection& UxAppConfigBridge::currentUi()
{
    loadIfStale(ui);
    return ui;
}

TKE::NotificationsSection& UxAppConfigBridge::currentNotifications()
{
    loadIfStale(notifications);
    return notifications;
}

LobbySection& UxAppConfigBridge::currentLobby()
{
    loadIfStale(lobby);
    return lobby;
}

void UxAppConfigBridge::onSectionChanged(Utils::StrSlice name)
{
    if (lobby.name() == name) {
        lobby.setLoaded(false);
        if (m_onLobbyChanged) m_onLobbyChanged();
    } else if (ui.name() == name) {
        ui.setLoaded(false);
    } else {
        AppCfgBridge::onSectionChanged(name);
    }
}

void UxAppConfigBridge::flush(const TKE::ConfigSection& copy)
{
    if (TKE::AppConfig* config = TKE::AppConfig::instance()) config->saveSection(copy, 0);
}

} // namespace TKD
