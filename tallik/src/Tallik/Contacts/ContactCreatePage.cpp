/*
 * Gives the shared profile editor the same sections as the edit page and, on save, turns the
 * edited model into a contact of the selected persona's list.
 */
#include "Tallik/Contacts/ContactCreatePage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Contacts/ContactEditPage.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Contacts/ContactProfileModel.h"

namespace Tallik::Contacts {

ContactCreatePage::ContactCreatePage(TKD::UiContext& ctx) : ProfileEditorMixin(ctx, true), m_ctx(ctx)
{
    editor.sections = ContactEditPage::kSections;
}

void ContactCreatePage::doSaveProfile(const Utils::ProfileEditModel& model)
{
    auto persona = TKD::Zaz::ZazState::of(m_ctx).selectedPersona();
    std::shared_ptr<TKD::Zaz::ZazContact> contact;
    // With no persona or no list, contact stays null and the page pops as after a failed creation.
    if (persona && persona->contactsList())
        contact = persona->contactsList()->createContact(ContactProfileModel::toContactInfo(model, {}));
    if (!contact || !contact->isValidObj()) {
        popPage();
        return;
    }
    // Loaded before the card is built, because its constructor already reads the contact.
    contact->loadFullInfo();
    replaceThisPage(std::make_shared<ContactInfoPage>(m_ctx, contact));
}

} // namespace Tallik::Contacts
