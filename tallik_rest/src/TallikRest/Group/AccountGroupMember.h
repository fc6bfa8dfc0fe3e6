#pragma once
// TallikRest::Group::AccountGroupMember: the member an invitation or a join request is about.
#include "TallikRest/Contacts/ServerApiPaginalResponse.h"
#include "TallikRest/Json.h"

#include <QString>

namespace TallikRest::Group {

struct AccountGroupMember {
    enum Kind { Other = 0, Subscription = 1, ThirdPartySubscription = 2, ThirdParty = 3 };

    int kind = Other;
    QString subscriptionId = "0";

    // Needs "id" and "sort_index" (integers) and "extension" (text); throws JsonTypeError
    // otherwise. A "subscription" beside a "confirmation_status" that does not read is logged and
    // left out.
    static AccountGroupMember fromJson(const Json& map, const Contacts::ElementLog& log = {});

    bool operator==(const AccountGroupMember&) const = default;
};

} // namespace TallikRest::Group
