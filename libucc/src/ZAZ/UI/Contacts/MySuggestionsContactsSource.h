#pragma once
// ZAZ::UI::MySuggestionsContactsSource: the contacts the regulars source takes, those outside the
// address book first, then those with an avatar.
#include "ZAZ/UI/Contacts/LocalContactsSource.h"

namespace ZAZ::UI {

class MySuggestionsContactsSource : public LocalContactsSource {
public:
    static constexpr uint64_t kAvatar = 0x100000000;
    static constexpr uint64_t kNotInAddressBook = 0x200000000;

    MySuggestionsContactsSource(NetClient* client, AContactsFilter* filter, uint64_t personaUid, uint32_t channel)
        : LocalContactsSource(client, filter, personaUid, channel)
    {
        m_sorted = true;
    }

    bool accept(AContact* contact) override;
    uint64_t keyOf(AContact* contact) override;
};

} // namespace ZAZ::UI
