#pragma once
// ZAZ::UI::DefaultContactsSource: every contact of the persona's contact list, key 0, in the list's
// order; passes each change of the list on to the filter.
#include "ZAZ/UI/Contacts/ContactsSource.h"

namespace ZAZ::UI {

class DefaultContactsSource : public ContactsSource {
public:
    using ContactsSource::ContactsSource;

    void onContactAdded(AContact* contact) override;
    void onContactChanged(AContact* contact, bool resorted) override;
    void onContactRemoved(AContact* contact) override;
    const ContactsArray& contacts() override;
};

} // namespace ZAZ::UI
