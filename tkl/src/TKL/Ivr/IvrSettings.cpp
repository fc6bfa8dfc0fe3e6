/*
 * Reads the flow settings into optionals and writes only those that are set, so an absent setting
 * stays absent and is not turned into a default.
 */
#include "TKL/Ivr/IvrSettings.h"

namespace TKL::Ivr {

using TallikRest::Json;
namespace JsonRead = TallikRest::JsonRead;

namespace {

// Sorts out absent and null members first, as both mean "not set"; only a member with a value goes
// on to JsonRead::integer().
std::optional<int64_t> optionalInteger(const Json& o, const char* key)
{
    const Json* v = JsonRead::member(o, key);
    if (!v || v->is_null()) return std::nullopt;
    return JsonRead::integer(o, key);
}

} // namespace

IvrSettings IvrSettings::fromJson(const Json& json)
{
    IvrSettings s;
    s.attempts = optionalInteger(json, "attempts");
    s.timeout = optionalInteger(json, "timeout");
    s.voice = JsonRead::text(json, "voice");
    s.repeatKey = JsonRead::text(json, "repeat_key");
    s.adminPin = JsonRead::text(json, "admin_pin");
    s.visual = JsonRead::boolean(json, "visual");
    return s;
}

Json IvrSettings::toJson() const
{
    Json j = Json::object();
    // One value feeds two members: 3 attempts give "attempts": 3 and "timeout_limit": 3, and
    // without attempts neither is written.
    if (attempts) {
        j["attempts"] = *attempts;
        j["timeout_limit"] = *attempts;
    }
    if (timeout) j["timeout"] = *timeout;
    if (voice) j["voice"] = voice->toStdString();
    if (repeatKey) j["repeat_key"] = repeatKey->toStdString();
    if (adminPin) j["admin_pin"] = adminPin->toStdString();
    if (visual) j["visual"] = *visual;
    return j;
}

} // namespace TKL::Ivr
