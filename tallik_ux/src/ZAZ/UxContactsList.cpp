/*
 * Relays the contact events of a persona's list to the UI's link and makes filters over the same
 * persona. Filters get the list's client, channel and owner uid, but have a link of their own,
 * which the caller sets.
 */
#include "TKD/Handle.h"
#include "ZAZ/UxContactsList.h"

#include "ZAZ/UxContactsFilter.h"

namespace ZAZ {

UxContactsList::UxContactsList(ZAZ::UI::NetClient* client, uint32_t clientValue, uint32_t mode)
    : AContactsList(client, clientValue, mode)
{}

UxContactsList::~UxContactsList() = default;

void UxContactsList::onContactAdded(ZAZ::UI::AContact* contact)
{
    m_link.call(&Callbacks::onContactAdded, TKD::handleOf<tkd_zaz_cnt>(contact));
}

void UxContactsList::onContactChanged(ZAZ::UI::AContact* contact)
{
    m_link.call(&Callbacks::onContactChanged, TKD::handleOf<tkd_zaz_cnt>(contact));
}

void UxContactsList::onContactRemoved(ZAZ::UI::AContact* contact)
{
    m_link.call(&Callbacks::onContactRemoved, TKD::handleOf<tkd_zaz_cnt>(contact));
}

// The base class handles readiness first, so the UI callback runs after the list has done its own
// work.
void UxContactsList::onContactsReady()
{
    AContactsList::onContactsReady();
    m_link.call(&Callbacks::onContactsReady);
}

// The source is created before the caller receives the filter, so events raised during that step
// come before a link can be set.
UxContactsFilter* UxContactsList::createFilter(uint32_t stdSource)
{
    auto* filter = new UxContactsFilter(client(), channel(), ownerUid());
    if (stdSource != 0) filter->createStdSource(stdSource);
    return filter;
}

UxContactsFilter* UxContactsList::createGroupFilter(uint64_t groupId)
{
    auto* filter = new UxContactsFilter(client(), channel(), ownerUid());
    if (groupId != 0) filter->createGroupSource(groupId);
    return filter;
}

} // namespace ZAZ
