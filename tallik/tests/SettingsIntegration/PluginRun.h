#pragma once
// SettingsSteps::PluginRun: one real program with a devservice of its own that also serves the
// virtual-background plug-in package, signed with the key devservice makes in its data folder at
// this run's start. The program is the layout's tallik-devkey, which takes that key from
// TK_PLUGIN_KEY (env()); the product trusts only its build's key.
#include "SignInIntegration/AppRun.h"

#include "DevService/Content/Host.h"
#include "DevService/Content/Plugins.h"

#include <memory>
#include <string>
#include <vector>

namespace SettingsSteps {

class PluginRun : public DesktopTest::LocalService, public SignInRun::AppSide {
public:
    PluginRun()
        : LocalService("tk-plugin-service", nullptr,
                       [](LocalService& s) {
                           // The package route comes before the web API's downloads of the same folder.
                           auto content = DevService::Content::install(*s.server);
                           s.held.push_back(DevService::Content::installPlugins(*content, s.serviceDir));
                           s.held.push_back(content);
                       }),
          AppSide(static_cast<DesktopTest::LocalService&>(*this), "tk-plugin"),
          plugins(static_cast<DevService::Content::Plugins*>(held.front().get()))
    {
        program = "tallik-devkey";
    }
    std::vector<std::string> env() const { return {"TK_PLUGIN_KEY=" + plugins->publicKeyHex()}; }

    DevService::Content::Plugins* plugins;
};

} // namespace SettingsSteps
