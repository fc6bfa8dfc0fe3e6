#pragma once
// ZAZ::UI::SuggestedListSource: the users the service suggests to the persona, in the suggested
// list's order (key 1000000 minus the position). Follows only changes of that list; holds one
// reference of each contact.
#include "ZAZ/UI/Contacts/ContactsSource.h"

namespace ZAZ::UI {

class SuggestedListSource : public ContactsSource {
public:
    static constexpr uint64_t kTopKey = 1000000;

    using ContactsSource::ContactsSource;

    void attach() override;
    void onSuggestionsChanged() override;
    const ContactsArray& contacts() override { return m_contacts; }

private:
    ContactsArray m_contacts;
};

} // namespace ZAZ::UI
