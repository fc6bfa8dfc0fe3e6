#pragma once
// Tallik::Contacts::ContactEditPage: the editor of a contact's address-book entry (name, bio,
// social ids, numbers): "Edit local notes" for a service user, "Edit contact" for a telephone
// contact. Save stores the entry under its address-book id, reloads the contact and pops.
#include "Tallik/Contacts/ProfileEditorMixin.h"

#include <memory>

namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::Contacts {

class ContactEditPage : public ProfileEditorPage {
public:
    // Name, bio, social media and phone numbers.
    static constexpr int kSections = 23;

    ContactEditPage(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact);
    QString title() const override;
    void doSaveProfile(const Utils::ProfileEditModel& model) override;

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContact> m_contact;
};

} // namespace Tallik::Contacts
