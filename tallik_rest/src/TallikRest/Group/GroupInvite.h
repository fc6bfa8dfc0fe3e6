#pragma once
// TallikRest::Group::GroupInvite: an invitation to a group, or a request to join one (the member
// asked for itself: its subscription is the originator's).
#include "TallikRest/Group/AccountGroupMember.h"
#include "TallikRest/Group/Group.h"
#include "TallikRest/Contacts/ServerApiPaginalResponse.h"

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
    // The invitations of a list answer: "invites" an array or absent ("meta"."total" read, not
    // used); an element that does not read is logged as failurePrefix, the error, ", " and its JSON,
    // and left out.
    static Contacts::ServerApiPaginalResponse<GroupInvite> readList(const Json& answer, const QString& failurePrefix,
                                                                    const Contacts::ElementLog& log);
    // The wire word of a status code; the empty text for an unknown one.
    static QString statusWord(int status);

    bool isJoinRequest() const { return member.subscriptionId == originatorSubscriptionId; }

    bool operator==(const GroupInvite&) const = default;
};

} // namespace TallikRest::Group
