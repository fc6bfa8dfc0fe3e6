/*
 * Gives the base controller a PreferencesPage as its root, and fetches the controller belonging to
 * a context through ctx.single rather than constructing it directly.
 */
#include "Tallik/Settings/SettingsViewController.h"

#include "TKD/UiContext.h"
#include "Tallik/Settings/PreferencesPage.h"

namespace Tallik::Settings {

SettingsViewController::SettingsViewController(TKD::UiContext& ctx)
    : RootViewController(ctx, std::make_shared<PreferencesPage>(ctx))
{}

SettingsViewController& SettingsViewController::instance(TKD::UiContext& ctx)
{
    return ctx.single<SettingsViewController>();
}

} // namespace Tallik::Settings
