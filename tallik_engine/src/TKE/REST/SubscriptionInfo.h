#pragma once
// TKE::REST::SubscriptionInfo: one subscription, persona or call flow ("widget") of the account as
// the web API describes it, with its phone numbers and messengers; plain values, copied whole.
// The readers that fill it from replies are in SubscriptionReplies.h. Any thread (one at a time).
#include "JSON/Writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TKE::REST {

struct NumberInfo {
    uint64_t id = 0;
    std::string internationalFormat;
    std::string inCountryFormat;
    std::string countryCode;
    std::string name;

    bool operator==(const NumberInfo&) const = default;
};

struct SocialId {
    std::string protocol;
    std::string label;
    std::string identifier;

    bool operator==(const SocialId&) const = default;
};

struct SubscriptionInfo {
    enum Category : int32_t { None = 0, Persona = 1, Flow = 2 };

    uint64_t id = 0;
    std::string firstName;
    std::string lastName;
    std::string bio;
    std::string avatarUrl;
    std::string email;
    std::string meetingUrl;
    std::string countryId;
    uint64_t userId = 0;
    int32_t category = None;
    bool denySearchByName = false;
    std::string stripeVerificationStatus;
    bool stripeVerified = false;
    std::vector<NumberInfo> softphoneNumbers;
    std::vector<SocialId> messengers;
    NumberInfo cellPhone;
    // The raw JSON text of the widget's "configuration" object.
    std::string configuration;
    // Reader state: offset of the "configuration" object's opening brace while it is read.
    uint32_t configurationStart = 0;

    // Names, bio, e-mail, avatar, messengers, deny-search flag, stripe fields and user id equal.
    bool sameProfile(const SubscriptionInfo& other) const;
    // Id, category, softphone numbers, configuration, country and profile equal (the meeting URL
    // and the cell phone are not compared).
    bool sameAs(const SubscriptionInfo& other) const;
    // Copies the profile fields of other when they differ; true when it copied.
    bool copyProfile(const SubscriptionInfo& other);
};

// The members of a subscription change, all as JSON strings: in widget mode "name" (first and
// last name) and a plain "deny_search_by_name", else "first_name", "last_name", "email" and
// "customizations"; then "bio", "avatar_url" and "messengers" in their places.
void writeSubscriptionMembers(JSON::ObjectBuilder& body, const SubscriptionInfo& info, bool widgetMode);
// The same as a whole object text.
std::string writeSubscriptionBody(const SubscriptionInfo& info, bool widgetMode);

} // namespace TKE::REST
