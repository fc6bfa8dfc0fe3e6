/*
 * Overlays environment values on the build's settings through the lookup function. Most variables
 * replace one string; the service origins go to the peer policy and the extra certificate file to
 * the SSL engine.
 */
#include "DeploymentEnv.h"

#include "ASIO/HTTPPeerPolicy.h"
#include "Log/Log.h"
#include "TKD/VirtualBackgroundLoader.h"
#include "SSL/SSLEngine.h"

#include <sstream>
#include <vector>

namespace {

void take(const EnvLookup& lookup, const char* name, std::string& field)
{
    // Only a null result keeps the old value; a variable that is set but empty replaces the field
    // with an empty string.
    if (const char* v = lookup(name)) field = v;
}

} // namespace

void applyDeploymentEnv(const EnvLookup& lookup, TKE::Settings& s, CrashSettings& crash)
{
    take(lookup, "TK_WEB_HOST", s.webHost);
    // The update check's endpoint follows the web host unless it is given too.
    if (lookup("TK_WEB_HOST") && !lookup("TK_CONFIG_URL")) s.configURL.clear();
    take(lookup, "TK_API_CLIENT_ID", s.apiClientId);
    take(lookup, "TK_API_CLIENT_SECRET", s.apiClientSecret);
    take(lookup, "TK_WEB_SITE_URL", s.webSiteURL);
    take(lookup, "TK_CONFIG_URL", s.configURL);
    take(lookup, "TK_TRACKER_URL", s.trackerURL);
    take(lookup, "TK_TRACKER_USER", s.trackerUser);
    take(lookup, "TK_TRACKER_KEY", s.trackerKey);
    take(lookup, "TK_CRASH_URL", crash.url);
    take(lookup, "TK_CRASH_TOKEN", crash.token);
    if (const char* v = lookup("TK_SERVICE_ORIGINS")) {
        // Reading by words accepts runs of spaces, tabs or line breaks between URLs. A variable
        // holding only blanks sets an empty list.
        std::istringstream words(v);
        std::vector<std::string> urls;
        for (std::string url; words >> url;) urls.push_back(url);
        ASIO::HTTPPeerPolicy::setServiceOrigins(urls);
    }
#ifdef TK_PLUGIN_KEY_FROM_ENVIRONMENT
    // A development build may take another key for plug-in packages (64 hex digits) than the
    // build's own (the CMake setting TK_PLUGIN_KEY).
    take(lookup, "TK_PLUGIN_KEY", TKD::VirtualBackgroundLoader::Settings::current().publicKeyHex);
#endif
}

bool trustExtraCaFile(const EnvLookup& lookup)
{
    const char* path = lookup("TK_EXTRA_CA_FILE");
    // Here, unlike in take(), an empty value counts as unset, and having nothing to load is a
    // success.
    if (!path || !*path) return true;
    if (SSLEngine::instance()->addTrustedCAFile(path)) return true;
    LOG_WRN("Can't trust the certificate authorities of [%s]", path);
    return false;
}
