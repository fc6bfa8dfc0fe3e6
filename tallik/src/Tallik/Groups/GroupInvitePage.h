#pragma once
// Tallik::Groups::GroupInvitePage: "Invite to your Group": the contact picker (GroupInviteView) and
// the round "next" button, active once a contact is picked, which sends the invitations of the
// picked service users (a telephone contact's by the user of its number) through
// GroupInviteController and closes the page at once.
#include "Tallik/Groups/GroupFormPage.h"

#include <memory>
#include <optional>

namespace TKD::Zaz {
class ZazContactsSelectorModel;
}

namespace Tallik::Groups {

class GroupInvitePage : public GroupFormPage {
public:
    // The page's group and the picker's selection, which outlives rebuilds of the view.
    struct SelectionState {
        std::optional<uint64_t> groupId;
        std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> model;

        bool isEmpty() const;
        bool isNotEmpty() const { return !isEmpty(); }
    };

    GroupInvitePage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group);
    QString title() const override { return "Invite to your Group"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;

    SelectionState& selectionState() { return _selectionState; }
    bool _isNextActive() const { return _selectionState.isNotEmpty(); }
    // Invites the picked contacts that are service users, in the order they were picked.
    void _inviteUsers();

private:
    SelectionState _selectionState;
};

} // namespace Tallik::Groups
