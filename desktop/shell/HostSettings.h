#pragma once
// HostSettings: the setting texts the shell answers its UI instances by name
// (tkapp_HostTable::setting). The names are the deployment settings' build names: TK_WEB_HOST,
// TK_WEB_SITE_URL (the terms-of-service site), TK_USER_LINK_HOST_PREFIXES and
// TK_MEETING_LINK_HOST_PREFIXES (comma-separated host prefixes the service-link patterns accept
// before the web host), TK_EXTRA_CA_FILE, and the outside services' hosts and the maps key from the
// environment (TK_DROPBOX_API_HOST, TK_DROPBOX_CONTENT_HOST, TK_SIGN_API_HOST, TK_SIGN_WEB_URL,
// TK_MAPS_HOST, TK_MAPS_KEY, TK_GIPHY_HOST; none built in). Client secrets and upload or tracker keys are not
// among them. Filled once at start; read on the GUI thread afterwards.
#include "DeploymentEnv.h"
#include "TKE/Settings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class HostSettings {
public:
    // From the engine's settings (the environment already applied) and the environment.
    static HostSettings fromDeployment(const TKE::Settings& settings, const EnvLookup& lookup);
    // The program's settings.
    static HostSettings& current();

    std::optional<std::string> value(const std::string& name) const;
    void set(const std::string& name, std::string text) { m_values[name] = std::move(text); }

    // The host table's answer: copies at most capacity bytes of name's text into buffer and
    // returns the text's whole length, or -1 when there is no such setting.
    int32_t copy(const char* name, char* buffer, int32_t capacity) const;

private:
    std::map<std::string, std::string> m_values;
};
