/*
 * Selects group members by a test the base repeats on each contact change.
 */
#include "ZAZ/UI/Contacts/MyGroupContactsSource.h"

#include "ZAZ/UI/Contacts/AContact.h"

namespace ZAZ::UI {

bool MyGroupContactsSource::accept(AContact* contact)
{
    return contact->isInGroup(m_groupId) && !contact->hasFlag(AContact::Duplicate);
}

} // namespace ZAZ::UI
