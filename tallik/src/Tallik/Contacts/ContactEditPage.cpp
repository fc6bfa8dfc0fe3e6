/*
 * Fills the profile editor from the contact's address-book entry and writes the edited model back
 * through the selected persona's contacts list.
 */
#include "Tallik/Contacts/ContactEditPage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Contacts/ContactProfileModel.h"

namespace Tallik::Contacts {

// contact must not be null: the constructor, title and the save all read it unchecked.
ContactEditPage::ContactEditPage(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact)
    : ProfileEditorMixin(ctx, true), m_ctx(ctx), m_contact(std::move(contact))
{
    editor.sections = kSections;
    editor.model = ContactProfileModel::fromContactInfo(m_contact->abInfo());
}

QString ContactEditPage::title() const
{
    return m_contact->isTallik() ? "Edit local notes" : "Edit contact";
}

void ContactEditPage::doSaveProfile(const Utils::ProfileEditModel& model)
{
    auto& state = TKD::Zaz::ZazState::of(m_ctx);
    auto persona = state.selectedPersona();
    if (state.client() && persona && persona->contactsList()) {
        // The present entry goes in beside the edited model, so the conversion has both at hand.
        persona->contactsList()->saveContactInfo(m_contact->abId(),
                                                 ContactProfileModel::toContactInfo(model, m_contact->abInfo()));
        if (m_contact->handle()) m_contact->loadFullInfo();
    }
    // Reached with or without a client, persona or list, so the editor closes either way.
    popPage();
}

} // namespace Tallik::Contacts
