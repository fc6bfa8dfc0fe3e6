#include "DevService/Chat/ProfileNumbers.h"

#include "DevService/PhoneCountry.h"

#include <nlohmann/json.hpp>

namespace DevService::Chat {

namespace {

bool holds(const nlohmann::json& list, const std::string& e164)
{
    if (!list.is_array()) return false;
    for (const nlohmann::json& n : list)
        if (n.is_object() && n.value("e164", std::string()) == e164) return true;
    return false;
}

nlohmann::json parsed(const std::string& profile)
{
    nlohmann::json doc = profile.empty() ? nlohmann::json::object() : nlohmann::json::parse(profile, nullptr, false);
    return doc.is_object() ? doc : nlohmann::json::object();
}

} // namespace

bool ProfileNumbers::lists(const std::string& profile, const std::string& e164)
{
    const nlohmann::json doc = parsed(profile);
    return doc.contains("phone_numbers") && holds(doc["phone_numbers"], e164);
}

std::string ProfileNumbers::withNumber(const std::string& profile, const std::string& e164, const std::string& name)
{
    nlohmann::json doc = parsed(profile);
    nlohmann::json& list = doc["phone_numbers"];
    if (!list.is_array()) list = nlohmann::json::array();
    if (holds(list, e164)) return doc.dump();
    const PhoneCountry where = PhoneCountry::of(e164);
    list.push_back({{"country", where.country}, {"e164", e164}, {"global", e164}, {"local", where.local}, {"name", name}});
    return doc.dump();
}

} // namespace DevService::Chat
