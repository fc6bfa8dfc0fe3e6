/*
 * Keeps a chosen, keyed subset of the contact list and follows the list's changes. Each
 * notification updates m_contacts before the filter is told, so a filter that reads contacts()
 * back sees the new state. Subclasses decide membership in accept and, with m_sorted set, order in
 * keyOf.
 */
#include "ZAZ/UI/Contacts/LocalContactsSource.h"

#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsFilter.h"
#include "ZAZ/UI/Contacts/AContactsList.h"

#include <vector>

namespace ZAZ::UI {

void LocalContactsSource::attach()
{
    ContactsSource::attach();
    AContactsList* l = list();
    if (!l) return;
    // This first fill does not notify the filter, unlike add.
    for (const ContactsArray::Entry& e : l->contacts())
        if (accept(e.contact.get())) m_contacts.insert(e.contact.get(), m_sorted ? keyOf(e.contact.get()) : 0);
}

void LocalContactsSource::add(AContact* contact)
{
    const uint64_t key = m_sorted ? keyOf(contact) : 0;
    m_contacts.insert(contact, key);
    if (m_filter) m_filter->contactAdded(contact, key);
}

void LocalContactsSource::onContactAdded(AContact* contact)
{
    if (accept(contact)) add(contact);
}

void LocalContactsSource::onContactChanged(AContact* contact, bool resorted)
{
    auto it = m_contacts.find(contact, false);
    const bool accepted = accept(contact);
    if (it == m_contacts.end()) {
        if (accepted) add(contact);
        return;
    }
    if (!accepted) {
        // The erase below may drop the last reference; this one keeps the contact valid for the
        // filter call.
        AContact::Ptr hold(contact);
        m_contacts.erase(it);
        if (m_filter) m_filter->contactRemoved(contact);
        return;
    }
    uint64_t key = 0;
    // A re-sort in the list forces one here even when the key is unchanged, because sort keys
    // order pairs with equal keys.
    bool update = resorted;
    if (m_sorted) {
        key = keyOf(contact);
        if (key != it->key) {
            it->key = key;
            update = true;
        }
    }
    if (update) m_contacts.resort();
    if (m_filter) m_filter->contactChanged(contact, key, update);
}

void LocalContactsSource::onContactRemoved(AContact* contact)
{
    AContact::Ptr hold(contact);
    if (m_contacts.removeContact(contact) && m_filter) m_filter->contactRemoved(contact);
}

void LocalContactsSource::refreshKeys()
{
    if (!m_sorted || m_contacts.empty()) return;
    // Each resort below moves entries, so the loop walks a copy and looks each contact up again;
    // one that has left meanwhile is skipped.
    std::vector<AContact::Ptr> copy;
    copy.reserve(m_contacts.size());
    for (const ContactsArray::Entry& e : m_contacts) copy.emplace_back(e.contact);
    for (const AContact::Ptr& c : copy) {
        auto it = m_contacts.find(c.get(), false);
        if (it == m_contacts.end()) continue;
        const uint64_t key = keyOf(c.get());
        if (key == it->key) continue;
        it->key = key;
        m_contacts.resort();
        if (m_filter) m_filter->contactChanged(c.get(), key, true);
    }
}

} // namespace ZAZ::UI
