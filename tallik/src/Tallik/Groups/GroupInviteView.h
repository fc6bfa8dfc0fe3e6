#pragma once
// Tallik::Groups::GroupInviteView: the body of the invitation page: the favourites-first contact
// picker, at most 500 px wide, over the page's selection (a telephone contact is picked with the
// user its number belongs to); each change of the selection is stored in the page and updates it,
// so its "next" button follows.
#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Contacts {
class ContactsPickerWidget;
}

namespace Tallik::Groups {

class GroupInvitePage;

class GroupInviteView : public QWidget {
public:
    static constexpr int kMaxWidth = 500;
    // The favourites-first source of the picker.
    static constexpr int kFilterType = 3;

    GroupInviteView(TKD::UiContext& ctx, std::shared_ptr<GroupInvitePage> page, QWidget* parent = nullptr);

    Contacts::ContactsPickerWidget* picker() const { return m_picker; }

private:
    Contacts::ContactsPickerWidget* m_picker = nullptr;
};

} // namespace Tallik::Groups
