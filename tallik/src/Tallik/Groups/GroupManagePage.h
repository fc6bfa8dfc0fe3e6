#pragma once
// Tallik::Groups::GroupManagePage: the owner's page of a group: its name and description and
// "Edit members" with the member count; the menu "View members", "Invite members" and "Delete
// group" (asked first, by the group's subscription id).
#include "Tallik/Groups/GroupPage.h"

namespace Tallik::Groups {

class GroupManagePage : public GroupPage {
public:
    GroupManagePage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group) : GroupPage(ctx, std::move(group))
    {}
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override { return PageWithMenu::rightButton(parent); }
    QWidget* buildMenu() override;
    void _deleteGroup();
};

} // namespace Tallik::Groups
