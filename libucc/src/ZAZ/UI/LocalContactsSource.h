#pragma once
// ZAZ::UI::LocalContactsSource: a contact source that picks and keys the contact list's contacts
// itself. The pick and the key are the subclass's; the array is filled in by the contacts stage.
#include "ZAZ/UI/ContactsSource.h"

#include <cstdint>

namespace ZAZ::UI {

class AContact;

class LocalContactsSource : public ContactsSource {
public:
    using ContactsSource::ContactsSource;

    virtual bool accept(AContact* contact) = 0;
    virtual uint64_t keyOf(AContact* /*contact*/) { return 0; }
    bool isSorted() const noexcept { return m_sorted; }

protected:
    bool m_sorted = false;
};

} // namespace ZAZ::UI
