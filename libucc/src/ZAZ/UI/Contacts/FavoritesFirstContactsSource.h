/*
 * Accepts each contact and leaves the ordering to the base class, which calls keyOf only when
 * m_sorted is set.
 */
#pragma once
// ZAZ::UI::FavoritesFirstContactsSource: every contact of the list, favourites (key 1000) first.
#include "ZAZ/UI/Contacts/LocalContactsSource.h"

namespace ZAZ::UI {

class FavoritesFirstContactsSource : public LocalContactsSource {
public:
    static constexpr uint64_t kFirst = 1000;

    FavoritesFirstContactsSource(NetClient* client, AContactsFilter* filter, uint64_t personaUid, uint32_t channel)
        : LocalContactsSource(client, filter, personaUid, channel)
    {
        // Without this the base would give each contact key 0 and favourites would not move up.
        m_sorted = true;
    }

    bool accept(AContact*) override { return true; }
    uint64_t keyOf(AContact* contact) override;
};

} // namespace ZAZ::UI
