#pragma once
// ZAZ::UI::MyGroupContactsSource: the list's contacts whose users are members of a roster group the
// persona belongs to, duplicates left out, in the list's order.
#include "ZAZ/UI/Contacts/LocalContactsSource.h"

namespace ZAZ::UI {

class MyGroupContactsSource : public LocalContactsSource {
public:
    MyGroupContactsSource(NetClient* client, AContactsFilter* filter, uint64_t personaUid, uint32_t channel,
                          uint64_t groupId)
        : LocalContactsSource(client, filter, personaUid, channel), m_groupId(groupId)
    {}

    bool accept(AContact* contact) override;
    uint64_t groupId() const noexcept { return m_groupId; }

private:
    uint64_t m_groupId;
};

} // namespace ZAZ::UI
