#include "TallikRest/Group/GroupInvite.h"

#include "TallikRest/Group/GroupAnswer.h"

namespace TallikRest::Group {

namespace {

int64_t requiredInteger(const Json& map, const char* key)
{
    const Json* v = JsonRead::member(map, key);
    if (!v || !v->is_number_integer()) throw JsonTypeError(std::string("\"") + key + "\" is not an integer");
    return v->get<int64_t>();
}

// part's value; a failure is logged with prefix and passed on.
template <class Read>
auto logged(const Contacts::ElementLog& log, const char* prefix, Read read) -> decltype(read())
{
    try {
        return read();
    } catch (const std::exception& e) {
        if (log) log(prefix + QString::fromUtf8(e.what()));
        throw;
    }
}

} // namespace

QString GroupInvite::statusWord(int status)
{
    switch (status) {
    case Pending: return "pending";
    case Requested: return "requested";
    case Confirmed: return "confirmed";
    case Rejected: return "rejected";
    }
    return {};
}

GroupInvite GroupInvite::fromJson(const Json& map, const Contacts::ElementLog& log)
{
    if (!map.is_object()) throw JsonTypeError("an invite is not an object");
    GroupInvite g;
    g.id = QString::number(requiredInteger(map, "id"));
    (void)requiredInteger(map, "created_at");
    try {
        (void)JsonRead::text(map, "confirmation_status");
    } catch (const JsonTypeError& e) {
        if (log) log("GroupInvite::fromJson::readStatus failed with error: " + QString::fromUtf8(e.what()));
    }
    g.member = logged(log, "GroupInvite::fromJson::readMember failed with error: ", [&] {
        return AccountGroupMember::fromJson(requiredObject(map, "group_member"), log);
    });
    g.group = logged(log, "GroupInvite::fromJson::readGroup failed with error: ", [&] {
        return Group::fromJson(requiredObject(map, "group"));
    });
    const Json& originator = requiredObject(map, "originator");
    (void)requiredInteger(originator, "id");
    const std::optional<QString> sid = JsonRead::text(originator, "subscription_id");
    if (!sid) throw JsonTypeError("\"originator\".\"subscription_id\" is missing");
    g.originatorSubscriptionId = *sid;
    return g;
}

Contacts::ServerApiPaginalResponse<GroupInvite> GroupInvite::readList(const Json& answer, const QString& failurePrefix,
                                                                      const Contacts::ElementLog& log)
{
    if (const Json* meta = JsonRead::member(answer, "meta"); meta && meta->is_object())
        (void)JsonRead::integer(*meta, "total");
    const Json* list = JsonRead::member(answer, "invites");
    if (!list) return {};
    return Contacts::ServerApiPaginalResponse<GroupInvite>(Contacts::readElements<GroupInvite>(
        *list, failurePrefix, log, [&log](const Json& e) { return GroupInvite::fromJson(e, log); }));
}

} // namespace TallikRest::Group
