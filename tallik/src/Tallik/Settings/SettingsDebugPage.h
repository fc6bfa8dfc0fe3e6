#pragma once
// Tallik::Settings::SettingsDebugPage: the content of the preferences page's debug section, the
// developers' call-session list. Declared here and defined by Dev, above Settings
// (Dev/SettingsDebugPage.cpp), so Settings names no Dev view.

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Settings {

struct SettingsDebugPage {
    static QWidget* create(TKD::UiContext& ctx);
};

} // namespace Tallik::Settings
