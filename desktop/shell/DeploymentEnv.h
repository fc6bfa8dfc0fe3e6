#pragma once
// Deployment settings from the environment, read once at start: each of the build's settings
// may be replaced by the variable of its build name (TK_WEB_HOST, TK_API_CLIENT_ID,
// TK_API_CLIENT_SECRET, TK_WEB_SITE_URL, TK_CONFIG_URL, TK_TRACKER_URL, TK_TRACKER_USER,
// TK_TRACKER_KEY, TK_CRASH_URL, TK_CRASH_TOKEN); TK_EXTRA_CA_FILE names a PEM file of further
// certificate authorities to trust; TK_SERVICE_ORIGINS lists (space-separated URLs) the service's
// origins besides its web host (a development set-up's other listeners), trusted by the peer
// policy as the service's own. An unset variable keeps the build's value.
#include "TKE/Settings.h"

#include <functional>
#include <string>

struct CrashSettings {
    std::string url;
    std::string token;
};

// lookup returns null for an unset variable (getenv in the program).
using EnvLookup = std::function<const char*(const char*)>;

void applyDeploymentEnv(const EnvLookup& lookup, TKE::Settings& settings, CrashSettings& crash);
// Trusts the file of TK_EXTRA_CA_FILE, when set; false when it is set but does not load.
bool trustExtraCaFile(const EnvLookup& lookup);
