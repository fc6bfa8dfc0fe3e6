#pragma once
// TKL::Groups::GroupMember: one entry of a group's ordered member list.
#include "TallikRest/Json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace TKL::Groups {

struct GroupMember {
    QString type = "subscription";
    int64_t sortIndex = 0;
    // Parsed from the "subscription_id" text ("0" when absent); none when it is no integer.
    std::optional<int64_t> subscriptionId;

    // The answer's "group_members" (empty when absent), sorted by sortIndex; throws for an answer
    // that is no object or for any entry that does not read.
    static std::vector<GroupMember> parse(const QString& body);
    static GroupMember fromJson(const TallikRest::Json& map);

    bool operator==(const GroupMember&) const = default;
};

} // namespace TKL::Groups
