#pragma once
// ZAZ::UI::LocalContactsSource: a contact source that picks and keys the contact list's contacts
// itself and follows the list's changes, holding one reference of each contact it keeps. With
// sorted set the contacts are ordered by their keys, otherwise they all have key 0.
#include "ZAZ/UI/Contacts/ContactsArray.h"
#include "ZAZ/UI/Contacts/ContactsSource.h"

#include <cstdint>

namespace ZAZ::UI {

class AContact;

class LocalContactsSource : public ContactsSource {
public:
    using ContactsSource::ContactsSource;

    void attach() override;
    void onContactAdded(AContact* contact) override;
    void onContactChanged(AContact* contact, bool resorted) override;
    void onContactRemoved(AContact* contact) override;
    void refreshKeys() override;
    const ContactsArray& contacts() override { return m_contacts; }

    virtual bool accept(AContact* contact) = 0;
    virtual uint64_t keyOf(AContact* /*contact*/) { return 0; }
    bool isSorted() const noexcept { return m_sorted; }

protected:
    // Adds an accepted contact and tells the filter.
    void add(AContact* contact);

    ContactsArray m_contacts;
    bool m_sorted = false;
};

} // namespace ZAZ::UI
