#include "TallikRest/Group/AccountGroupMember.h"

#include "TallikRest/Contacts/AccountSubscription.h"

namespace TallikRest::Group {

namespace {

const Json& required(const Json& map, const char* key, bool (Json::*is)() const noexcept, const char* what)
{
    const Json* v = JsonRead::member(map, key);
    if (!v || !(v->*is)()) throw JsonTypeError(std::string("\"") + key + "\" is not " + what);
    return *v;
}

} // namespace

AccountGroupMember AccountGroupMember::fromJson(const Json& map, const Contacts::ElementLog& log)
{
    if (!map.is_object()) throw JsonTypeError("a group member is not an object");
    (void)required(map, "id", &Json::is_number_integer, "an integer");
    (void)required(map, "extension", &Json::is_string, "a text");
    (void)required(map, "sort_index", &Json::is_number_integer, "an integer");
    AccountGroupMember m;
    const std::optional<QString> type = JsonRead::text(map, "type");
    m.kind = type == QStringLiteral("subscription")               ? Subscription
             : type == QStringLiteral("third_party_subscription") ? ThirdPartySubscription
             : type == QStringLiteral("third_party")              ? ThirdParty
                                                                  : Other;
    m.subscriptionId = JsonRead::text(map, "subscription_id").value_or("0");
    (void)JsonRead::text(map, "phone_number");
    (void)JsonRead::text(map, "role");
    std::optional<QString> status;
    try {
        status = JsonRead::text(map, "confirmation_status");
    } catch (const JsonTypeError&) {}
    const Json* subscription = JsonRead::member(map, "subscription");
    if (status && subscription && subscription->is_object()) {
        try {
            (void)Contacts::AccountSubscription::fromJson(*subscription);
        } catch (const std::exception&) {
            if (log) log("Group member: failed to decode response subscription");
        }
    }
    return m;
}

} // namespace TallikRest::Group
