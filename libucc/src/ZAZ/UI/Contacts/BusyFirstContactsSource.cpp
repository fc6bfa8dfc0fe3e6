/*
 * Gives contacts whose user is set to DoNotDisturb the key kFirst, and 0 to others, including
 * contacts without a user.
 */
#include "ZAZ/UI/Contacts/BusyFirstContactsSource.h"

#include "ZAZ/ContactStatus.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AUser.h"

namespace ZAZ::UI {

uint64_t BusyFirstContactsSource::keyOf(AContact* contact)
{
    const AUser* user = contact->user();
    return user && user->info().status().type == ZAZ::ContactStatus::DoNotDisturb ? kFirst : 0;
}

} // namespace ZAZ::UI
