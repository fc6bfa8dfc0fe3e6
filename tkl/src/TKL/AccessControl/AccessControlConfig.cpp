/*
 * Reads and writes a subscription's access configuration and edits the call prices in its rules.
 * fromJson() checks the shape of each part and throws JsonTypeError on a wrong one, while the
 * price methods work on the rule list in memory and match rules by category.
 */
#include "TKL/AccessControl/AccessControlConfig.h"

#include <algorithm>

namespace TKL::AccessControl {

using TallikRest::Json;
using TallikRest::JsonTypeError;
namespace JsonRead = TallikRest::JsonRead;

namespace {

// Only these categories count for the premium rate; a price on a rule of another category is
// neither reported nor cleared.
bool priced(const QString& category)
{
    return category == "contacts" || category == "followers" || category == "other";
}

} // namespace

AccessControlConfig AccessControlConfig::fromJson(const Json& json)
{
    if (!json.is_object()) throw JsonTypeError("the configuration is not an object");
    AccessControlConfig c;
    if (const Json* list = JsonRead::member(json, "access_control_lists"); list && !list->is_null()) {
        if (!list->is_array()) throw JsonTypeError("\"access_control_lists\" is not an array");
        for (const Json& rule : *list) {
            if (!rule.is_object()) throw JsonTypeError("an access rule is not an object");
            c.rules.push_back(AccessControl::fromJson(rule));
        }
    }
    if (const Json* s = JsonRead::member(json, "summary"); s && !s->is_null()) {
        if (!s->is_object()) throw JsonTypeError("\"summary\" is not an object");
        c.summary = AccessControlSummary::fromJson(*s);
    }
    // Unlike the lists and the summary, which may be absent or null and then keep their defaults,
    // the join policy is required.
    const std::optional<QString> join = JsonRead::text(json, "join_policy");
    if (!join) throw JsonTypeError("\"join_policy\" is missing");
    c.joinPolicy = *join;
    c.schedule = Utils::Schedule::fromJson(JsonRead::member(json, "schedule"));
    c.groupJoinPolicy = JsonRead::text(json, "group_join_policy");
    return c;
}

Json AccessControlConfig::toJson() const
{
    Json list = Json::array();
    for (const AccessControl& r : rules) list.push_back(r.toJson());
    Json j{{"access_control_lists", std::move(list)},
           {"summary", summary.toJson()},
           {"schedule", schedule.toJson()},
           {"join_policy", joinPolicy.toStdString()}};
    if (groupJoinPolicy) j["group_join_policy"] = groupJoinPolicy->toStdString();
    return j;
}

AccessControl AccessControlConfig::aclOf(const QString& category) const
{
    // Returns a copy, so changing it does not touch the list. With duplicates the first match
    // wins; an unknown category gives a rule without an id and with zero prices.
    auto it = std::find_if(rules.begin(), rules.end(), [&](const AccessControl& r) { return r.category == category; });
    if (it != rules.end()) return *it;
    AccessControl fresh;
    fresh.category = category;
    return fresh;
}

void AccessControlConfig::setCallPrice(const QString& category, double price)
{
    AccessControl rule = aclOf(category);
    rule.callPrice = price;
    // Removes all rules of the category, so duplicates collapse into one, which keeps the first
    // one's id and message price and moves to the end.
    std::erase_if(rules, [&](const AccessControl& r) { return r.category == category; });
    rules.push_back(std::move(rule));
}

bool AccessControlConfig::premiumRateEnabled() const
{
    return std::any_of(rules.begin(), rules.end(),
                       [](const AccessControl& r) { return priced(r.category) && r.callPrice > 0; });
}

void AccessControlConfig::disablePremiumRate()
{
    for (AccessControl& r : rules)
        if (priced(r.category)) r.callPrice = 0;
}

void AccessControlConfig::enablePremiumRateDefault()
{
    // Changes existing rules only: a missing category is not added, and "contacts" keeps its
    // price.
    for (AccessControl& r : rules) {
        if (r.category == "followers")
            r.callPrice = 0.03;
        else if (r.category == "other")
            r.callPrice = 0.1;
    }
}

} // namespace TKL::AccessControl
