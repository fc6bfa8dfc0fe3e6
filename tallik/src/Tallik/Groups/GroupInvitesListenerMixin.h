#pragma once
// Tallik::Groups::GroupInvitesListenerMixin: what GroupInviteController tells the group screens;
// every operation does nothing unless overridden. Ids are decimal text.
#include <QString>

namespace Tallik::Groups {

class GroupInvitesListenerMixin {
public:
    virtual ~GroupInvitesListenerMixin() = default;
    virtual void onGroupPendingInvitesLoaded(const QString& /*groupId*/) {}
    virtual void onMyPendingInvitesLoaded() {}
    virtual void onMyPendingRequestsLoaded() {}
    virtual void onGroupCreated(const QString& /*groupId*/) {}
    // The group's subscription id.
    virtual void onGroupRemoved(const QString& /*subscriptionId*/) {}
    virtual void onGroupLeft(const QString& /*groupId*/) {}
    virtual void onGroupProfileUpdated() {}
};

} // namespace Tallik::Groups
