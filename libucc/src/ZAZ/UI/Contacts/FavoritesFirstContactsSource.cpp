/*
 * Keys favourites above the rest, whose 0 leaves them in sort-key order.
 */
#include "ZAZ/UI/Contacts/FavoritesFirstContactsSource.h"

#include "ZAZ/UI/Contacts/AContact.h"

namespace ZAZ::UI {

uint64_t FavoritesFirstContactsSource::keyOf(AContact* contact)
{
    return contact->hasFlag(AContact::Favorite) ? kFirst : 0;
}

} // namespace ZAZ::UI
