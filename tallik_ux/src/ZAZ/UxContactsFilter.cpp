/*
 * Passes each contact event of the filter to the matching callback of the UI's link, with the
 * contact as an opaque handle. The filter adds no state of its own beyond that link.
 */
#include "TKD/Handle.h"
#include "ZAZ/UxContactsFilter.h"

namespace ZAZ {

UxContactsFilter::UxContactsFilter(ZAZ::UI::NetClient* client, uint32_t clientValue, uint64_t personaUid)
    : AContactsFilter(client, clientValue, personaUid)
{}

UxContactsFilter::~UxContactsFilter() = default;

void UxContactsFilter::onContactAdded(ZAZ::UI::AContact* contact)
{
    m_link.call(&Callbacks::onContactAdded, TKD::handleOf<tkd_zaz_cnt>(contact));
}

void UxContactsFilter::onContactChanged(ZAZ::UI::AContact* contact)
{
    m_link.call(&Callbacks::onContactChanged, TKD::handleOf<tkd_zaz_cnt>(contact));
}

void UxContactsFilter::onContactRemoved(ZAZ::UI::AContact* contact)
{
    m_link.call(&Callbacks::onContactRemoved, TKD::handleOf<tkd_zaz_cnt>(contact));
}

void UxContactsFilter::onSourceReady()
{
    m_link.call(&Callbacks::onSourceReady);
}

void UxContactsFilter::onSuggestionsUpdated()
{
    m_link.call(&Callbacks::onSuggestionsUpdated);
}

// Closes the source, then empties the callbacks. Only the callbacks member is replaced here, so
// the reference id is not reset by this assignment.
void UxContactsFilter::detach()
{
    close();
    m_link.callbacks = Callbacks{};
}

} // namespace ZAZ
