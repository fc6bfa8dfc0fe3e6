/*
 * Compares and copies subscription records and turns one into the JSON text of a subscription
 * change. sameAs builds on sameProfile, and copyProfile uses the same comparison to skip a copy
 * that would change nothing. writeSubscriptionBody supplies the outer braces around what
 * writeSubscriptionMembers appends, so a caller with its own open object can use the latter
 * directly.
 */
#include "TKE/REST/SubscriptionInfo.h"

namespace TKE::REST {

bool SubscriptionInfo::sameProfile(const SubscriptionInfo& o) const
{
    return messengers.size() == o.messengers.size() && denySearchByName == o.denySearchByName &&
           firstName == o.firstName && lastName == o.lastName && bio == o.bio && email == o.email &&
           avatarUrl == o.avatarUrl && stripeVerificationStatus == o.stripeVerificationStatus &&
           stripeVerified == o.stripeVerified && userId == o.userId && messengers == o.messengers;
}

bool SubscriptionInfo::sameAs(const SubscriptionInfo& o) const
{
    return id == o.id && category == o.category && softphoneNumbers == o.softphoneNumbers &&
           configuration == o.configuration && countryId == o.countryId && sameProfile(o);
}

bool SubscriptionInfo::copyProfile(const SubscriptionInfo& o)
{
    // The result tells the caller whether anything changed. Id, category, country, numbers,
    // configuration, meeting URL and cell phone stay as they were.
    if (sameProfile(o)) return false;
    firstName = o.firstName;
    lastName = o.lastName;
    bio = o.bio;
    email = o.email;
    avatarUrl = o.avatarUrl;
    messengers = o.messengers;
    denySearchByName = o.denySearchByName;
    stripeVerificationStatus = o.stripeVerificationStatus;
    stripeVerified = o.stripeVerified;
    userId = o.userId;
    return true;
}

void writeSubscriptionMembers(JSON::ObjectBuilder& body, const SubscriptionInfo& info, bool widgetMode)
{
    if (widgetMode) {
        std::string name = info.firstName;
        if (!info.lastName.empty()) {
            // The space goes in only between two non-empty parts: "Ann" and "Lee" give "Ann Lee",
            // an empty first name gives "Lee".
            if (!name.empty()) name += ' ';
            name += info.lastName;
        }
        body.add("name", name);
    } else {
        body.add("first_name", info.firstName);
        body.add("last_name", info.lastName);
        body.add("email", info.email);
    }
    body.add("bio", info.bio);
    body.add("avatar_url", info.avatarUrl);

    body.key("messengers");
    body.target->push_back('[');
    // The list appends to the same string as body, so it must be closed before body gets its next
    // member. With no messengers an empty array is still written.
    JSON::ArrayBuilder list(body.target);
    for (const SocialId& m : info.messengers) {
        JSON::ObjectBuilder item = JSON::Writer::openObject(list);
        item.add("protocol", m.protocol);
        item.add("type", "home");
        item.add("label", m.label);
        item.add("identifier", m.identifier);
        item.close();
    }
    list.close();

    const char* deny = info.denySearchByName ? "on" : "off";
    if (widgetMode) {
        body.add("deny_search_by_name", deny);
    } else {
        body.key("customizations");
        body.target->push_back('{');
        JSON::ObjectBuilder custom(body.target);
        custom.add("deny_search_by_name", deny);
        custom.close();
    }
}

std::string writeSubscriptionBody(const SubscriptionInfo& info, bool widgetMode)
{
    std::string text = "{";
    JSON::ObjectBuilder body(text);
    writeSubscriptionMembers(body, info, widgetMode);
    body.close();
    return text;
}

} // namespace TKE::REST
