/*
 * Links a filter to a persona's contact list: attach registers the source, the list's
 * notifications reach the filter through it, and detach ends both ties. After detach the filter
 * pointer is null and the forwarding methods do nothing.
 */
#include "ZAZ/UI/Contacts/ContactsSource.h"

#include "ZAZ/UI/Contacts/AContactsFilter.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

ContactsSource::ContactsSource(NetClient* client, AContactsFilter* filter, uint64_t personaUid, uint32_t channel)
    : m_client(client), m_filter(filter), m_personaUid(personaUid), m_channel(channel)
{
    if (m_client) m_client->addRef();
}

ContactsSource::~ContactsSource()
{
    // Only the client reference goes back here; leaving the contact list is detach's work.
    if (m_client) m_client->release();
}

const ContactsArray& ContactsSource::contacts()
{
    static const ContactsArray none;
    return none;
}

AContactsList* ContactsSource::list() const
{
    if (m_filter) return m_filter->contactsList();
    return m_client ? m_client->findContactsList(m_channel, m_personaUid) : nullptr;
}

void ContactsSource::attach()
{
    if (AContactsList* l = list()) l->addSource(this);
}

void ContactsSource::detach()
{
    // Unregistering comes before the filter link is cleared, because list() asks the filter first
    // and would otherwise fall back to a client lookup.
    if (!m_client || m_client->hasClient(m_channel))
        if (AContactsList* l = list()) l->removeSource(this);
    m_filter = nullptr;
}

bool ContactsSource::isAttached() const
{
    return m_filter != nullptr && (!m_client || m_client->hasClient(m_channel));
}

void ContactsSource::onClientReady()
{
    if (m_filter) m_filter->clientReady();
}

void ContactsSource::onClientDisconnected()
{
    if (m_filter) m_filter->clientDisconnected();
}

void ContactsSource::onUnidentifiedContactChanged(AContact* contact, bool)
{
    if (m_filter) m_filter->unidentifiedContactChanged(contact);
}

} // namespace ZAZ::UI
