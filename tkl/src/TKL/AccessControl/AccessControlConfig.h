#pragma once
// TKL::AccessControl::AccessControlConfig: a subscription's access-control configuration: rules with
// call prices, policy summary, join policies and quiet hours. A plain value: clone() is deep and
// equals() compares values; the setters change it in place.
#include "TKL/AccessControl/AccessControl.h"
#include "TKL/AccessControl/AccessControlSummary.h"
#include "TKL/Utils/Schedule.h"

#include <vector>

namespace TKL::AccessControl {

class AccessControlConfig {
public:
    std::vector<AccessControl> rules;
    AccessControlSummary summary;
    QString joinPolicy;
    Utils::Schedule schedule;
    std::optional<QString> groupJoinPolicy;

    // Throws TallikRest::JsonTypeError: a rule that is not an object or has no text "category", a
    // price that is not a text, no text "join_policy".
    static AccessControlConfig fromJson(const TallikRest::Json& json);
    // "access_control_lists", "summary", "schedule", "join_policy", "group_join_policy" when set.
    TallikRest::Json toJson() const;
    AccessControlConfig clone() const { return *this; }
    bool equals(const AccessControlConfig* other) const { return other && *this == *other; }
    bool operator==(const AccessControlConfig&) const = default;

    // The first rule of the category, or a new one (not added) with both prices 0.
    AccessControl contactsAcl() const { return aclOf("contacts"); }
    AccessControl followersAcl() const { return aclOf("followers"); }
    AccessControl otherAcl() const { return aclOf("other"); }
    // The category ends with exactly one rule, placed last, carrying the price.
    void setContactsAclCallPrice(double price) { setCallPrice("contacts", price); }
    void setFollowersAclCallPrice(double price) { setCallPrice("followers", price); }
    void setOtherAclCallPrice(double price) { setCallPrice("other", price); }

    bool premiumRateEnabled() const;
    void disablePremiumRate();
    // Followers 0.03, other 0.1 on the rules there are; contacts keep their price.
    void enablePremiumRateDefault();

private:
    AccessControl aclOf(const QString& category) const;
    void setCallPrice(const QString& category, double price);
};

} // namespace TKL::AccessControl
