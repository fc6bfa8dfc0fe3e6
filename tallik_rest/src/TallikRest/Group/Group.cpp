#include "TallikRest/Group/Group.h"

namespace TallikRest::Group {

Group Group::fromJson(const Json& map)
{
    if (!map.is_object()) throw JsonTypeError("a group is not an object");
    Group g;
    const Json* id = JsonRead::member(map, "id");
    if (!id || !(id->is_string() || id->is_number_integer())) throw JsonTypeError("\"id\" is missing");
    g.id = JsonRead::plain(*id);
    g.name = JsonRead::text(map, "name").value_or(QString());
    g.description = JsonRead::text(map, "description").value_or(QString());
    g.avatarUrl = JsonRead::text(map, "avatar_url").value_or(QString());
    g.groupMembersCount = JsonRead::integer(map, "group_members_count");
    (void)JsonRead::text(map, "invite_code");
    try {
        (void)JsonRead::text(map, "group_member_role");
    } catch (const JsonTypeError&) {}
    try {
        const std::optional<QString> type = JsonRead::text(map, "type");
        g.type = type == QStringLiteral("public") ? Public : type == QStringLiteral("community") ? Community : Other;
    } catch (const JsonTypeError&) {
        g.type = Other;
    }
    return g;
}

} // namespace TallikRest::Group
