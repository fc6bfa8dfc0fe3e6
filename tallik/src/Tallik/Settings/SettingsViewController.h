#pragma once
// Tallik::Settings::SettingsViewController: the Settings tab's page stack, one per window, home
// page PreferencesPage.
#include "Tallik/Utils/RootViewController.h"

namespace Tallik::Settings {

class SettingsViewController : public Utils::RootViewController {
public:
    explicit SettingsViewController(TKD::UiContext& ctx);
    static SettingsViewController& instance(TKD::UiContext& ctx);
};

} // namespace Tallik::Settings
