#include "ZAZ/UI/ContactsSource.h"

#include "ZAZ/UI/AContactsList.h"
#include "ZAZ/UI/NetClient.h"

namespace ZAZ::UI {

ContactsSource::ContactsSource(NetClient* client, AContactsFilter* filter, uint64_t personaUid, uint32_t channel)
    : m_client(client), m_filter(filter), m_personaUid(personaUid), m_channel(channel)
{
    if (m_client) m_client->addRef();
}

ContactsSource::~ContactsSource()
{
    if (m_client) m_client->release();
}

void ContactsSource::attach()
{
    if (!m_client) return;
    if (AContactsList* list = m_client->findContactsList(m_channel, m_personaUid)) list->addSource(this);
}

void ContactsSource::detach()
{
    if (m_client && m_client->hasClient(m_channel))
        if (AContactsList* list = m_client->findContactsList(m_channel, m_personaUid)) list->removeSource(this);
    m_filter = nullptr;
}

bool ContactsSource::isAttached() const
{
    return m_filter != nullptr && m_client && m_client->hasClient(m_channel);
}

} // namespace ZAZ::UI
