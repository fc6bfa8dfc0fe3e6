#pragma once
// Tallik::Groups::GroupManagePage: the owner's page of a group, its body a GroupManageView; the
// menu "Edit profile", "View members", "Invite members", "Delete group" (asked first, by the
// group's subscription id) and, for a group without numbers of its own, "Test call to this group".
// A number assigned to the group or taken from it, a fresh record of the group and a change of the
// persona's user while the page is shown bring its view up to date in place.
#include "Tallik/Groups/GroupPage.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace Tallik::Groups {

class GroupManageView;

class GroupManagePage : public GroupPage {
public:
    GroupManagePage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group) : GroupPage(ctx, std::move(group))
    {}
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override { return PageWithMenu::rightButton(parent); }
    QWidget* buildMenu() override;
    // The menu's item texts, in order ("Test call to this group" for a group without numbers).
    std::vector<QString> menuItems() const;
    void _deleteGroup();
    // A call to the group's test number through the user session.
    void _testCall();
    // The group has numbers assigned in the phone-number manager.
    bool hasPhoneNumbers() const;
    void onPageDispose() override;

protected:
    void onUserChanged(tkd_zaz_user* user) override;
    void onGroupChanged() override;

private:
    // The ids of the group's numbers in the phone-number manager.
    std::vector<uint64_t> numberIds() const;
    // Brings the view up to date when the group's numbers differ from the ones drawn.
    void followNumbers(const std::weak_ptr<ViewPage>& weak);

    TKD::Zaz::ZazPhoneNumberManager::Listener m_numbersListener;
    std::vector<uint64_t> m_drawnNumbers;
    QPointer<GroupManageView> m_view;
};

} // namespace Tallik::Groups
