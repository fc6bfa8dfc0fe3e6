#pragma once
// Tallik::Groups::GroupMembersPage: "Group members": a search field and the sections "Join
// requests" (approve and decline), "Invited by you" (cancel) and the members; the owner gets
// "+ Invite members" in the first section's header and "Remove from Group" on a member's
// secondary click. Asks for the group's pending list each time it is shown.
#include "Tallik/Groups/GroupPage.h"
#include "TallikRest/Group/GroupInvite.h"

namespace Tallik::Groups {

class GroupMembersPage : public GroupPage {
public:
    GroupMembersPage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group);

    QString title() const override { return "Group members"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

    void onGroupPendingInvitesLoaded(const QString& groupId) override;
    void _removeMember(const QString& userId);
    // The section headers for requests, invitations and a member count, the invite link on the
    // first shown one (owner only); "" for a section that is not shown.
    struct Headers {
        QString requests, invitations, members;
        int linkAt = -1; // 0 requests, 1 invitations, 2 members
    };
    static Headers headers(size_t requests, size_t invitations, size_t members, bool isOwner);
    // A member row's index letter: the first character of its sort key, empty when the key is
    // empty or the row before starts with the same character.
    static QString indexLetter(const QString& sortKey, const QString& previousKey);

protected:
    // Any user: the rows of invites name their users once those are known.
    void onUserChanged(tkd_zaz_user* user) override;

private:
    QWidget* inviteRow(const TallikRest::Group::GroupInvite& invite, bool withApprove);

    QString m_search;
    bool m_asked = false; // the pending list is asked for once per page
    bool m_redrawPending = false;
};

} // namespace Tallik::Groups
