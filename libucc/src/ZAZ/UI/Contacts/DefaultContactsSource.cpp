/*
 * Serves the persona's list without an array of its own: notifications go to the filter with key 0
 * while it is linked, and contacts() returns the list's own array, or the base's empty one when
 * there is no list.
 */
#include "ZAZ/UI/Contacts/DefaultContactsSource.h"

#include "ZAZ/UI/Contacts/AContactsFilter.h"
#include "ZAZ/UI/Contacts/AContactsList.h"

namespace ZAZ::UI {

void DefaultContactsSource::onContactAdded(AContact* contact)
{
    if (m_filter) m_filter->contactAdded(contact, 0);
}

void DefaultContactsSource::onContactChanged(AContact* contact, bool resorted)
{
    if (m_filter) m_filter->contactChanged(contact, 0, resorted);
}

void DefaultContactsSource::onContactRemoved(AContact* contact)
{
    if (m_filter) m_filter->contactRemoved(contact);
}

const ContactsArray& DefaultContactsSource::contacts()
{
    if (AContactsList* l = list()) return l->contacts();
    return ContactsSource::contacts();
}

} // namespace ZAZ::UI
