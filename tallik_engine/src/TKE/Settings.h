#pragma once
// TKE::Settings: the deployment settings of the engine in one place: the service's web host, the
// web-API client credentials and the issue tracker. Defaults come from the build configuration
// (CMake cache variables TK_WEB_HOST, TK_API_CLIENT_ID, ...). Set them before the application
// starts (tests may replace them); read them from any thread afterwards.
#include <string>

namespace TKE {

struct Settings {
    // Host of the service's web origin, without scheme ("example.net" or "127.0.0.1:8443").
    std::string webHost;
    // Web-API client id (16 lower-case hex digits) and secret (48 lower-case hex digits).
    std::string apiClientId;
    std::string apiClientSecret;
    // The web site's base URL (installer links) and the configuration endpoint's URL (its path
    // ends in "/config"; the update check queries it; empty: the web host's, configEndpoint()).
    std::string webSiteURL;
    std::string configURL;
    // Issue tracker of the problem reporter: its base URL (scheme and host, no trailing slash),
    // the account's user name and key. Any of them empty turns the reporter off.
    std::string trackerURL;
    std::string trackerUser;
    std::string trackerKey;
    // Development only: lets the problem reporter use an http:// tracker URL.
    bool allowPlainText = false;

    // "https://" + webHost.
    std::string webOrigin() const { return "https://" + webHost; }
    // webOrigin() + "/api/v4/".
    std::string apiBaseURL() const { return webOrigin() + "/api/v4/"; }
    // configURL, or webOrigin() + "/config" when it is empty.
    std::string configEndpoint() const { return configURL.empty() ? webOrigin() + "/config" : configURL; }

    // The build's values.
    static Settings defaults();
    // The process-wide settings, initialised with defaults().
    static Settings& current();
};

} // namespace TKE
