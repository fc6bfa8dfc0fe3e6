#pragma once
// TKD::UxAppConfigBridge: a window UI's handle on the configuration (tkd_cfg_*). Keeps its own
// copies of "identity", "ui", "notifications" and "lobby", each loaded on first use and again
// after a change of its section (notifications excepted); a change of "lobby" also calls the
// link's lobby callback. Thread: the UI thread of its queue's window.
#include "TKD/LobbySection.h"
#include "TKD/UISection.h"
#include "TKE/NotificationsSection.h"
#include "TKE/UI/AppCfgBridge.h"
#include "tkd_api.h"

namespace TKD {

class UxAppConfigBridge : public TKE::UI::AppCfgBridge {
public:
    using Ptr = RefObj::Ptr<UxAppConfigBridge>;

    explicit UxAppConfigBridge(tkd_cfg_LobbyFn onLobbyChanged) : m_onLobbyChanged(onLobbyChanged) {}

    void onSectionChanged(Utils::StrSlice name) override;

    // The copies, loaded first when stale.
    UISection& currentUi();
    TKE::NotificationsSection& currentNotifications();
    LobbySection& currentLobby();
    // Stores the copy and writes the file at once.
    void flush(const TKE::ConfigSection& copy);

    UISection ui;
    TKE::NotificationsSection notifications;
    LobbySection lobby;

private:
    static void loadIfStale(TKE::ConfigSection& copy);

    tkd_cfg_LobbyFn m_onLobbyChanged;
};

} // namespace TKD
