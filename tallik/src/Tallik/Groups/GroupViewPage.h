#pragma once
// Tallik::Groups::GroupViewPage: the page of one group: avatar, name, description, the members
// link, "Group chat" and the join button; members get the "more" menu ("Manage group", "View
// members" and "Invite members" for the owner, "Leave group" for the others). Members also see the
// group's content cards (read-only), loaded when the page is made. In the access-control preview
// the limits alone decide the cards, "Group chat" and the join button, and the menu is empty. A
// change of the persona's user redraws the page only when it changes membership or ownership, and a
// fresh record of the group only when the view would show another thing, so a press in it outlasts
// the roster's updates.
#include "Tallik/Privacy/AclPreviewLimits.h"
#include "Tallik/Groups/GroupPage.h"
#include "Tallik/ProfileCards/UserGeneratedContent.h"
#include "Tallik/Utils/NavigatorPage.h"
#include "Tallik/Widgets/CardScrollKeeper.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

namespace Tallik::ProfileCards {
class UserGeneratedContentController;
struct UserGeneratedContentLayoutKey;
}

namespace Tallik::Groups {

class GroupView;

class GroupViewPage : public GroupPage, public Utils::PageWithNavigatorProvider {
public:
    // In the access-control preview, previewRecord takes out of each fresh record of the group
    // what the previewed audience may not see, as it was taken out of group.
    using Reshape = std::function<TKD::Zaz::ZazGroupInfo(TKD::Zaz::ZazGroupInfo)>;
    GroupViewPage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group,
                  std::optional<Privacy::AclPreviewLimits> aclPreview = std::nullopt, Reshape previewRecord = {});

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // While the roles and all the view shows stay, the drawn page stays: content cards that
    // arrived or changed take their place in it, so a press, hover or scroll in it goes on;
    // anything else draws the page anew.
    bool refreshWidget() override;
    QWidget* rightButton(QWidget* parent) override;
    QWidget* buildMenu() override;
    // The menu's item texts, in order.
    std::vector<QString> menuItems() const;

    bool isMember() const { return m_isMember; }
    bool isOwner() const { return m_isOwner; }
    void _leaveGroup();

    // The controller's lists reloaded (any group's, after a notice or another page's load): the
    // page is drawn anew only when its join button would read otherwise.
    void onGroupPendingInvitesLoaded(const QString& groupId) override;
    void onMyPendingRequestsLoaded() override { redrawIfChanged(); }
    void onPageDispose() override;
    const std::shared_ptr<ProfileCards::UserGeneratedContentController>& cards() const { return m_cards; }

protected:
    // Of the persona's user the page shows only membership and ownership: another change of that
    // user leaves the page as drawn, so a press, a hover or a drag in it stays.
    void onUserChanged(tkd_zaz_user* user) override;
    void onGroupChanged() override { redrawIfChanged(); }
    TKD::Zaz::ZazGroupInfo shaped(TKD::Zaz::ZazGroupInfo fresh) const override;

    const std::optional<Privacy::AclPreviewLimits>& aclPreview() const { return m_aclPreview; }

private:
    // The content cards of the group, or none without cards.
    QWidget* createUGC();
    // Membership and ownership as the users list tells them now.
    void refreshRoles();
    // Draws the page anew when the shown view would show another thing or the roles changed.
    void redrawIfChanged();

    bool m_isMember = false;
    bool m_isOwner = false;
    std::optional<Privacy::AclPreviewLimits> m_aclPreview;
    Reshape m_previewRecord;
    std::shared_ptr<ProfileCards::UserGeneratedContentController> m_cards;
    // The cards' layout state (expanded lists, pager pages), kept across the page's rebuilds.
    std::shared_ptr<ProfileCards::UserGeneratedContentLayoutKey> m_cardsLayoutKey;
    // The card's scroll offset, kept across the page's rebuilds.
    Widgets::CardScrollKeeper m_scroll;
    // The members row's offset lives under this key, one per page, while the page lives.
    QString m_membersKey;
    // The view last drawn, and the cards it shows.
    QPointer<GroupView> m_view;
    ProfileCards::UgcList m_drawnCards;
    std::pair<bool, bool> m_drawnRoles{false, false}; // membership and ownership the page was drawn with
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tallik::Groups
