/*
 * Keeps the picker's selection in the page and turns it into invitations. The view shares the
 * page's selection state: it stores each new model there and asks for a title update, so the next
 * button follows what is picked. Pressing that button sends the invitations through
 * GroupInviteController and closes the page.
 */
#include "Tallik/Groups/GroupInvitePage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupInviteView.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/RoundLink.h"

#include <vector>

namespace Tallik::Groups {

bool GroupInvitePage::SelectionState::isEmpty() const
{
    return !groupId || !model || model->isEmpty();
}

GroupInvitePage::GroupInvitePage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group)
    : GroupFormPage(ctx, std::move(group))
{
    if (m_group) _selectionState.groupId = m_group->groupId;
}

QWidget* GroupInvitePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    // shared_from_this needs the page to be owned by a shared_ptr already, so this can't run from
    // the constructor.
    return new GroupInviteView(m_ctx, std::static_pointer_cast<GroupInvitePage>(shared_from_this()), parent);
}

QWidget* GroupInvitePage::rightButton(QWidget*)
{
    std::function<void()> action;
    // With nothing picked the button gets an empty action.
    if (_isNextActive())
        action = [weak = weak_from_this()] {
            auto self = std::static_pointer_cast<GroupInvitePage>(weak.lock());
            if (!self) return;
            self->_inviteUsers();
            self->popPage();
        };
    return Widgets::Button::roundNext(m_ctx, std::move(action));
}

void GroupInvitePage::_inviteUsers()
{
    if (!m_group || _selectionState.isEmpty()) return;
    std::vector<QString> ids;
    // An address-book contact picked by its number carries the number's user in its entry.
    for (const auto& entry : _selectionState.model->selection()) {
        // The contact's own user id wins over the entry's: 7 and 42 give "7", 0 and 42 give "42".
        // An entry without a contact, or with both ids 0, is skipped.
        const uint64_t uid = entry.contact && entry.contact->userId() > 0 ? entry.contact->userId() : entry.userId;
        if (entry.contact && uid > 0) ids.push_back(QString::number(uid));
    }
    GroupInviteController::of(m_ctx).inviteUsers(QString::number(m_group->groupId), ids);
}

} // namespace Tallik::Groups
