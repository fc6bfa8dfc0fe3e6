/*
 * Ranks contacts by the manager's score and stays registered with the manager only between attach
 * and detach.
 */
#include "ZAZ/UI/MyRegularsContactsSource.h"

#include "ZAZ/UI/AContact.h"

namespace ZAZ::UI {

MyRegularsContactsSource::MyRegularsContactsSource(NetClient* client, AContactsFilter* filter, uint64_t personaUid,
                                                   uint32_t channel, CntUserPriorityManager* manager)
    : LocalContactsSource(client, filter, personaUid, channel), m_manager(manager)
{
    m_sorted = true;
}

void MyRegularsContactsSource::attach()
{
    LocalContactsSource::attach();
    if (m_manager) m_manager->registerSource(this);
}

void MyRegularsContactsSource::detach()
{
    // Mirrors attach in reverse, so the manager drops this source before the base detaches it.
    if (m_manager) m_manager->unregisterSource(this);
    LocalContactsSource::detach();
}

bool MyRegularsContactsSource::accept(AContact* contact)
{
    return contact && contact->userId() != m_personaUid && !contact->hasFlag(AContact::Duplicate);
}

uint64_t MyRegularsContactsSource::keyOf(AContact* contact)
{
    // Without a manager or a contact the key is 0, so a missing manager gives all contacts equal
    // keys.
    return m_manager && contact ? m_manager->priority(contact->userId()) : 0;
}

} // namespace ZAZ::UI
