/*
 * Fills its own array from one load reply, with key 0 for each member, and then has the filter
 * reload. Requests may go out more than once, at attach and at client-ready, but only the first
 * reply counts; a later one is logged and dropped.
 */
#include "ZAZ/UI/Contacts/GroupContactsSource.h"

#include "Log/Log.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsFilter.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Contacts/ZAZLoadContactsRequest.h"

namespace ZAZ::UI {

void GroupContactsSource::attach()
{
    ContactsSource::attach();
    if (m_client && m_client->isReady(m_channel)) sendLoad();
}

void GroupContactsSource::onClientReady()
{
    ContactsSource::onClientReady();
    if (!m_completed) sendLoad();
}

void GroupContactsSource::sendLoad()
{
    if (m_client) (new ZAZLoadContactsRequest(this))->send();
}

void GroupContactsSource::onContactsLoaded(const Records& records)
{
    if (m_completed) {
        LOG_PNC("ZAZ::UI:: GroupContactsSource already completed");
        return;
    }
    AContactsList* l = list();
    for (const RefObj::Ptr<ContactInfo>& r : records) {
        if (!r) continue;
        // A user already in the persona's list keeps that contact; for others the list makes a new
        // one, filled from the record.
        AContact::Ptr contact(l ? l->findByUID(r->userId, false) : nullptr);
        if (!contact && l) {
            contact = AContact::Ptr::adopt(l->newContact(m_personaUid));
            contact->setUserInfo(*r);
        }
        if (contact) m_contacts.insert(contact.get(), 0);
    }
    m_completed = true;
    if (m_filter) {
        // The local reference keeps the filter alive through both calls, even if the first drops
        // the last other one.
        AContactsFilter::Ptr filter(m_filter);
        filter->reloadFromSource();
        filter->onSourceReady();
    }
}

} // namespace ZAZ::UI
