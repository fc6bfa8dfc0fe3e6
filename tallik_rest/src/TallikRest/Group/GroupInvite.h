#pragma once
// TallikRest::Group::GroupInvite: an invitation to a group, or a request to join one (the member
// asked for itself: its subscription is the originator's).
#include "TallikRest/Group/AccountGroupMember.h"
#include "TallikRest/Group/Group.h"

namespace TallikRest::Group {

struct GroupInvite {
    // The status codes of an answer and their words in "confirmation_status".
    enum Status { Pending = 1, Requested = 2, Confirmed = 3, Rejected = 4 };

    QString id; // decimal text
    AccountGroupMember member;
    Group group;
    QString originatorSubscriptionId;

    // Throws JsonTypeError for a missing or mistyped member; the member's and the group's
    // failures are logged first.
    static GroupInvite fromJson(const Json& map, const Contacts::ElementLog& log = {});
    // The wire word of a status code; the empty text for an unknown one.
    static QString statusWord(int status);

    bool isJoinRequest() const { return member.subscriptionId == originatorSubscriptionId; }

    bool operator==(const GroupInvite&) const = default;
};

} // namespace TallikRest::Group
