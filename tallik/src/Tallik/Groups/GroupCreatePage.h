#pragma once
// Tallik::Groups::GroupCreatePage: "Create new group": the profile editor with a strictly checked
// name, the description and social media, the new group shown in search. Saving (after uploading a
// picked picture) creates the group through GroupInviteController; the page closes once the group
// is created and stays with its input when creation failed.
#include "Tallik/Groups/GroupFormPage.h"
#include "Tallik/Contacts/ProfileEditorMixin.h"

namespace Tallik::Groups {

class GroupCreatePage : public Contacts::ProfileEditorMixin<GroupFormPage> {
public:
    static constexpr int kSections = Contacts::ProfileEditor::sectionName | Contacts::ProfileEditor::sectionBio |
                                     Contacts::ProfileEditor::sectionSocial;

    explicit GroupCreatePage(TKD::UiContext& ctx);
    QString title() const override { return "Create new group"; }
    void doSaveProfile(const Utils::ProfileEditModel& model) override;
};

} // namespace Tallik::Groups
