#pragma once
// Tallik::Groups::GroupFormPage: a group page whose view is a form (the invite picker, the profile
// editors) and shows nothing of its group's fresh record or of the persona's user: the page takes
// the fresh record (GroupPage does) and the form stays as it is, so a search typed into the picker,
// its scroll, the focus and a press on the form outlast the roster's updates.
#include "Tallik/Groups/GroupPage.h"

namespace Tallik::Groups {

class GroupFormPage : public GroupPage {
public:
    using GroupPage::GroupPage;

protected:
    void onUserChanged(tkd_zaz_user*) override {}
    void onGroupChanged() override {}
};

} // namespace Tallik::Groups
