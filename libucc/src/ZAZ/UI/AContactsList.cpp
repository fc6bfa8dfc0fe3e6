#include "ZAZ/UI/AContactsList.h"

#include "ZAZ/UI/AContact.h"
#include "ZAZ/UI/ContactsSource.h"

#include <algorithm>

namespace ZAZ::UI {

AContactsList::AContactsList(NetClient* client, uint32_t channel, uint32_t mode)
    : m_client(client), m_channel(channel), m_mode(mode)
{
}

AContactsList::~AContactsList()
{
    for (ContactsSource* s : m_sources) s->release();
}

AContact* AContactsList::newContact(uint64_t ownerUid)
{
    auto* contact = new AContact(ownerUid);
    contact->setNetClient(m_client, m_channel);
    return contact;
}

void AContactsList::addSource(ContactsSource* source)
{
    source->addRef();
    m_sources.push_back(source);
}

void AContactsList::removeSource(ContactsSource* source)
{
    auto it = std::find(m_sources.begin(), m_sources.end(), source);
    if (it == m_sources.end()) return;
    m_sources.erase(it);
    source->release();
}

} // namespace ZAZ::UI
