#include "DevService/Chat/ProfileAvatar.h"

#include <nlohmann/json.hpp>

namespace DevService::Chat {

std::string ProfileAvatar::withAvatar(const std::string& profile, const std::string& url)
{
    if (url.empty()) return profile;
    nlohmann::json doc = profile.empty() ? nlohmann::json::object() : nlohmann::json::parse(profile, nullptr, false);
    if (!doc.is_object()) doc = nlohmann::json::object();
    if (doc.value("avatar", std::string()) == url) return profile;
    doc["avatar"] = url;
    return doc.dump();
}

} // namespace DevService::Chat
