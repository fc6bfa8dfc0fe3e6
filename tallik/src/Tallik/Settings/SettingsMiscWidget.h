#pragma once
// Tallik::Settings::SettingsMiscWidget: the Misc section: "Ring on incoming calls" and "Chat
// notifications" (section "notifications"), "Start video" and "Mute microphone" (section "lobby"),
// each stored and saved at once, and "Auto-start application" (the desktop session's autostart
// entry). Reads every value anew at each build; rebuilds after each change and when the lobby
// options change elsewhere.
#include "TKD/TkdListener.h"

#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Settings {

class SettingsMiscWidget : public QWidget {
public:
    explicit SettingsMiscWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~SettingsMiscWidget() override;
    void rebuild();

private:
    TKD::UiContext& m_ctx;
    TKD::TkdListenerPtr m_lobbyListener;
};

} // namespace Tallik::Settings
