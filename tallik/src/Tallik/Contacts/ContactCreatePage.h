#pragma once
// Tallik::Contacts::ContactCreatePage: "Create new contact": the profile editor over an empty
// entry; save creates the contact and shows its card in place of this page (or pops when the
// list made none).
#include "Tallik/Contacts/ProfileEditorMixin.h"

namespace Tallik::Contacts {

class ContactCreatePage : public ProfileEditorPage {
public:
    explicit ContactCreatePage(TKD::UiContext& ctx);
    QString title() const override { return QStringLiteral("Create new contact"); }
    void doSaveProfile(const Utils::ProfileEditModel& model) override;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Contacts
