#pragma once
// Tallik::Groups::GroupManagePage: the owner's page of a group: its name and description, "Edit
// Group profile", "Edit members" with the member count, the group's numbers and presets, and
// "Privacy and visibility"; the menu "Edit profile", "View members", "Invite members" and "Delete
// group" (asked first, by the group's subscription id).
#include "Tallik/Groups/GroupPage.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"

#include <memory>
#include <vector>

namespace TKD::Zaz {
class ZazContactsFilter;
struct ZazContactsListListener;
}

namespace Tallik::Groups {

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

private:
    QWidget* profileSection(const std::weak_ptr<ViewPage>& weak);
    QWidget* privacySection(const std::weak_ptr<ViewPage>& weak);
    // The ids of the group's numbers in the phone-number manager.
    std::vector<uint64_t> numberIds() const;
    // Redraws the page when the group's numbers differ from the ones drawn.
    void followNumbers(const std::weak_ptr<ViewPage>& weak);

    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_members;
    std::shared_ptr<TKD::Zaz::ZazContactsListListener> m_membersListener;
    TKD::Zaz::ZazPhoneNumberManager::Listener m_numbersListener;
    std::vector<uint64_t> m_drawnNumbers;
};

} // namespace Tallik::Groups
