#pragma once
// Tallik::Settings::SettingsMiscWidget: the Misc section: "Ring on incoming calls" and "Chat
// notifications" (section "notifications"), "Start video" and "Mute microphone" (section "lobby"),
// each stored and saved at once, and "Auto-start application" (the desktop session's autostart
// entry). The rows are made once; after each change, and when the lobby options change elsewhere,
// every switch reads its value anew and slides there, so a pressed or focused switch stays.
#include "TKD/TkdListener.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class TallikSwitch;
}

namespace Tallik::Settings {

class SettingsMiscWidget : public QWidget {
public:
    explicit SettingsMiscWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~SettingsMiscWidget() override;
    // Every switch shows its stored value again.
    void refresh();

private:
    struct Row {
        Widgets::TallikSwitch* control;
        std::function<bool()> stored;
    };

    TKD::UiContext& m_ctx;
    TKD::TkdListenerPtr m_lobbyListener;
    std::vector<Row> m_rows;
};

} // namespace Tallik::Settings
