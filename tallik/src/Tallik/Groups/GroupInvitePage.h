#pragma once
// Tallik::Groups::GroupInvitePage: "Invite to your Group": the contacts picked (the picker is a
// stand-in until the contact pickers come) and "Invite", which closes the page once the service
// took the invitations.
#include "Tallik/Groups/GroupPage.h"

#include <vector>

namespace Tallik::Groups {

class GroupInvitePage : public GroupPage {
public:
    GroupInvitePage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group) : GroupPage(ctx, std::move(group))
    {}
    QString title() const override { return "Invite to your Group"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // The picked subscription ids.
    void setSelection(std::vector<QString> subscriptionIds);
    bool isEmpty() const { return !m_group || m_selection.empty(); }
    void invite();

private:
    std::vector<QString> m_selection;
};

} // namespace Tallik::Groups
