/*
 * Passes the base the contact's display name, or an empty string for a null contact, before
 * keeping the pointer.
 */
#include "Tallik/Chat/StandIns/ContactInfoPage.h"

#include "TKD/Zaz/ZazContact.h"

namespace Tallik::Chat::StandIns {

ContactInfoPage::ContactInfoPage(std::shared_ptr<TKD::Zaz::ZazContact> contact)
    : StandInPage("contactInfo", contact ? contact->displayName() : QString()), m_contact(std::move(contact))
{}

} // namespace Tallik::Chat::StandIns
