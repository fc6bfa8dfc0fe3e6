/*
 * Reads a group's member list from the service's JSON into GroupMember values ordered by sort
 * index. parse() checks the outer object and passes each entry to fromJson(), whose exceptions go
 * through to the caller, so one bad entry rejects the whole list.
 */
#include "TKL/Groups/GroupMember.h"

#include "TKL/Ivr/IvrJson.h"

#include <algorithm>

namespace TKL::Groups {

using TallikRest::Json;
using TallikRest::JsonTypeError;
namespace JsonRead = TallikRest::JsonRead;

namespace {

int64_t requiredInteger(const Json& map, const char* key)
{
    const Json* v = JsonRead::member(map, key);
    if (!v || !v->is_number_integer()) throw JsonTypeError(std::string("\"") + key + "\" is not an integer");
    return v->get<int64_t>();
}

} // namespace

GroupMember GroupMember::fromJson(const Json& map)
{
    if (!map.is_object()) throw JsonTypeError("a group member is not an object");
    GroupMember m;
    (void)requiredInteger(map, "id");
    m.sortIndex = requiredInteger(map, "sort_index");
    m.type = JsonRead::text(map, "type").value_or("subscription");
    (void)JsonRead::text(map, "role");
    // The id comes as a text: "42" gives 42, an absent one counts as "0" and gives 0, and "abc"
    // leaves subscriptionId without a value but keeps the member.
    const QString id = JsonRead::text(map, "subscription_id").value_or("0");
    bool ok = false;
    const qlonglong v = id.toLongLong(&ok);
    if (ok) m.subscriptionId = v;
    return m;
}

std::vector<GroupMember> GroupMember::parse(const QString& body)
{
    const Json answer = Json::parse(body.toStdString());
    if (!answer.is_object()) throw JsonTypeError("the answer is not an object");
    std::vector<GroupMember> members;
    if (const Json* list = Ivr::IvrJson::array(answer, "group_members"))
        for (const Json& m : *list) members.push_back(fromJson(m));
    // A stable sort, so members with equal sort indexes keep the order of the answer.
    std::stable_sort(members.begin(), members.end(),
                     [](const GroupMember& a, const GroupMember& b) { return a.sortIndex < b.sortIndex; });
    return members;
}

} // namespace TKL::Groups
