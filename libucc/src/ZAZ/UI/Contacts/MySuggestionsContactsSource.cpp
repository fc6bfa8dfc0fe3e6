#include "ZAZ/UI/Contacts/MySuggestionsContactsSource.h"

#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/MyRegularsContactsSource.h"

namespace ZAZ::UI {

bool MySuggestionsContactsSource::accept(AContact* contact)
{
    return MyRegularsContactsSource::acceptsRegular(contact, m_personaUid);
}

uint64_t MySuggestionsContactsSource::keyOf(AContact* contact)
{
    uint64_t key = contact->activeRecord().avatarURL.empty() ? 0 : kAvatar;
    if (!contact->inAddressBook()) key += kNotInAddressBook;
    return key;
}

} // namespace ZAZ::UI
