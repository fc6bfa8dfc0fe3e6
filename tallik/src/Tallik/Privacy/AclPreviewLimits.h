#pragma once
// Tallik::Privacy::AclPreviewLimits: what a group's page shows of the group in the access-control
// preview of one audience: the content cards (when it may see the phone numbers), "Group chat"
// (when it may send messages) and the join button (when the group takes joins).
namespace Tallik::Privacy {

struct AclPreviewLimits {
    bool phoneNumbers = false;
    bool messages = false;
    bool join = false;

    bool operator==(const AclPreviewLimits&) const = default;
};

} // namespace Tallik::Privacy
