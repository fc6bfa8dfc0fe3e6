#pragma once
// TallikRest::Group::Group: a group (team) of the service as its requests answer it.
#include "TallikRest/Json.h"

#include <QString>

#include <cstdint>

namespace TallikRest::Group {

struct Group {
    enum Type { Other = 0, Public = 1, Community = 2 };

    QString id; // an integer id as its decimal text
    QString name;
    QString description;
    QString avatarUrl;
    int64_t groupMembersCount = 0;
    int type = Other;

    // Throws JsonTypeError for a missing id or a member of another type ("type" and
    // "group_member_role" excepted: any value there is accepted).
    static Group fromJson(const Json& map);

    bool operator==(const Group&) const = default;
};

} // namespace TallikRest::Group
