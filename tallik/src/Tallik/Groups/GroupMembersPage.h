#pragma once
// Tallik::Groups::GroupMembersPage: "Group members", its body a GroupMembersView. The page keeps
// the search text across its drawings; a reload of the group's pending list and a change of any
// user bring the shown view up to date in place (the page is drawn anew only while it shows none).
// Each drawn view asks for the group's pending list.
#include "Tallik/Groups/GroupPage.h"
#include "TallikRest/Group/GroupInvite.h"

#include <QPointer>

namespace Tallik::Groups {

class GroupMembersView;

class GroupMembersPage : public GroupPage {
public:
    GroupMembersPage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group);

    QString title() const override { return "Group members"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

    void onGroupPendingInvitesLoaded(const QString& groupId) override;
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
    void onGroupChanged() override;

private:
    void redrawSoon();
    void refresh();

    QString m_search;
    bool m_redrawPending = false;
    QPointer<GroupMembersView> m_view;
};

} // namespace Tallik::Groups
