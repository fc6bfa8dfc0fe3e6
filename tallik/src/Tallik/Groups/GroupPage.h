#pragma once
// Tallik::Groups::GroupPage: the base of every group page: it keeps its group's record fresh from
// the users list, rebuilds when the persona's user changes, closes itself when a group has just
// been created (the create page), and returns its stack home when its group is left or removed.
#include "Tallik/Groups/GroupInvitesListenerMixin.h"
#include "Tallik/Utils/PageWithMenu.h"
#include "TKD/Zaz/ZazGroupInfo.h"
#include "tkd_api.h"

#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
struct ZazUsersListListener;
}

namespace Tallik::Groups {

class GroupPage : public Utils::PageWithMenu, public GroupInvitesListenerMixin {
public:
    GroupPage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group);
    ~GroupPage() override;

    // The group profile editors: a bio field of two lines, up to eight social rows.
    static constexpr int kEditorBioLines = 2;
    static constexpr int kEditorSocialRows = 8;

    const std::optional<TKD::Zaz::ZazGroupInfo>& group() const { return m_group; }
    TKD::UiContext& context() const { return m_ctx; }
    QWidget* buildMenu() override { return nullptr; }
    QWidget* rightButton(QWidget*) override { return nullptr; }

    void onGroupCreated(const QString& groupId) override;
    void onGroupLeft(const QString& groupId) override;
    void onGroupRemoved(const QString& subscriptionId) override;
    void onPageDispose() override;

    // The current persona's user id; 0 without one.
    static uint64_t myUid(TKD::UiContext& ctx);
    // The group's subscription id: the first id of its contact info.
    static uint64_t subscriptionIdOf(const TKD::Zaz::ZazGroupInfo& group);
    // The users list's record of group when that record has its contact info, else group.
    static std::optional<TKD::Zaz::ZazGroupInfo> freshRecord(TKD::UiContext& ctx,
                                                             std::optional<TKD::Zaz::ZazGroupInfo> group);

protected:
    // A user of the users list changed: the page rebuilds when it is the persona's own user.
    virtual void onUserChanged(tkd_zaz_user* user);
    // The users list brought a fresh record of the page's group (now m_group): the page rebuilds.
    virtual void onGroupChanged() { update(); }
    // What the page keeps of a fresh record of its group (all of it unless a page says otherwise).
    virtual TKD::Zaz::ZazGroupInfo shaped(TKD::Zaz::ZazGroupInfo fresh) const { return fresh; }
    bool isTop() const;
    // user is the current persona's own user.
    bool isPersonasUser(tkd_zaz_user* user) const;
    // "Delete Group": asks, then removes the group by its subscription id (none: nothing).
    void confirmRemoveGroup();
    // A view of the page takes the users list's record of its group when that record has its
    // contact info (the page's own record stays otherwise).
    void takeFreshGroup();
    void detach();

    TKD::UiContext& m_ctx;
    std::optional<TKD::Zaz::ZazGroupInfo> m_group;
    std::shared_ptr<TKD::Zaz::ZazUsersListListener> m_usersListener;
    bool m_detached = false;
};

} // namespace Tallik::Groups
