/*
 * Converts an avatar from and to JSON, where a field without a value is left out of the output and
 * not written as null.
 */
#include "TallikRest/Contacts/AccountAvatar.h"

namespace TallikRest::Contacts {

namespace {

std::optional<int64_t> optionalInteger(const Json& map, const char* key)
{
    // Absence is settled first, so {"halignment": null} gives nullopt and not 0 or an error.
    const Json* v = JsonRead::member(map, key);
    if (!v || v->is_null()) return std::nullopt;
    return JsonRead::integer(map, key);
}

} // namespace

AccountAvatar AccountAvatar::fromJson(const Json& map)
{
    AccountAvatar a;
    a.background = JsonRead::text(map, "background");
    a.displayName = JsonRead::text(map, "display_name");
    a.halignment = optionalInteger(map, "halignment");
    a.url = JsonRead::text(map, "url");
    a.valignment = optionalInteger(map, "valignment");
    return a;
}

Json AccountAvatar::toJson() const
{
    // Made an object explicitly: a default Json is null, and an avatar with nothing set has to
    // give {}.
    Json out = Json::object();
    if (background) out["background"] = background->toStdString();
    if (displayName) out["display_name"] = displayName->toStdString();
    if (halignment) out["halignment"] = *halignment;
    if (url) out["url"] = url->toStdString();
    if (valignment) out["valignment"] = *valignment;
    return out;
}

} // namespace TallikRest::Contacts
