/*
 * Collects named setting texts from the engine's settings, the environment and build-time macros,
 * and answers lookups by name. fromDeployment() builds the set, current() holds the program's
 * shared instance, and value() and copy() read it.
 */
#include "HostSettings.h"

#include "TKD/VirtualBackgroundLoader.h"

#include <algorithm>
#include <cstring>

#ifndef TK_USER_LINK_HOST_PREFIXES
#define TK_USER_LINK_HOST_PREFIXES ""
#endif
#ifndef TK_MEETING_LINK_HOST_PREFIXES
#define TK_MEETING_LINK_HOST_PREFIXES ""
#endif

HostSettings HostSettings::fromDeployment(const TKE::Settings& settings, const EnvLookup& lookup)
{
    HostSettings out;
    out.set("TK_WEB_HOST", settings.webHost);
    out.set("TK_WEB_SITE_URL", settings.webSiteURL);
    // Whether the program can check a plug-in package at all (the key itself stays hidden).
    out.set("TK_PLUGIN_KEY_SET", TKD::VirtualBackgroundLoader::Settings::current().publicKeyHex.empty() ? "0" : "1");
    const std::pair<const char*, const char*> fromEnv[] = {
        {"TK_USER_LINK_HOST_PREFIXES", TK_USER_LINK_HOST_PREFIXES},
        {"TK_MEETING_LINK_HOST_PREFIXES", TK_MEETING_LINK_HOST_PREFIXES},
        {"TK_EXTRA_CA_FILE", nullptr},
        // The outside services the UI calls itself; none is built in.
        {"TK_DROPBOX_API_HOST", nullptr},
        {"TK_DROPBOX_CONTENT_HOST", nullptr},
        {"TK_SIGN_API_HOST", nullptr},
        {"TK_SIGN_WEB_URL", nullptr},
        {"TK_MAPS_HOST", nullptr},
        {"TK_MAPS_KEY", nullptr},
        {"TK_GIPHY_HOST", nullptr},
    };
    // The environment wins over the build text. A name with neither is left out, so value() gives
    // nullopt and copy() gives -1 for it, unlike a setting whose text is empty.
    for (const auto& [name, build] : fromEnv) {
        if (const char* v = lookup(name))
            out.set(name, v);
        else if (build)
            out.set(name, build);
    }
    return out;
}

HostSettings& HostSettings::current()
{
    static HostSettings settings;
    return settings;
}

std::optional<std::string> HostSettings::value(const std::string& name) const
{
    auto it = m_values.find(name);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

int32_t HostSettings::copy(const char* name, char* buffer, int32_t capacity) const
{
    if (!name) return -1;
    auto it = m_values.find(name);
    if (it == m_values.end()) return -1;
    const std::string& text = it->second;
    // No terminating NUL is written. For a text of 10 bytes and a capacity of 4, 4 bytes are
    // copied and 10 is returned, so a caller can ask with a null buffer first and then allocate.
    if (buffer && capacity > 0) std::memcpy(buffer, text.data(), std::min(text.size(), size_t(capacity)));
    return static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
}
