/*
 * Keeps pairs in a sorted vector: insertion is a binary search, lookup by contact or user a linear
 * scan. The order given by before has to hold whenever insert runs, so code that changes a key
 * must call resort first. The removal methods go through erase, which lets the contact go only
 * after the vector has closed the gap.
 */
#include "ZAZ/UI/Contacts/ContactsArray.h"

#include "Log/Log.h"
#include "ZAZ/UI/Contacts/AContact.h"

#include <algorithm>

namespace ZAZ::UI {

bool ContactsArray::before(const Entry& a, const Entry& b) noexcept
{
    // Key 1000 comes before key 0; with equal keys, sort key "a" comes before "b".
    if (a.key != b.key) return a.key > b.key;
    return a.contact->sortKey < b.contact->sortKey;
}

void ContactsArray::insert(AContact* contact, uint64_t key)
{
    Entry e{AContact::Ptr(contact), key};
    auto at = std::upper_bound(m_items.begin(), m_items.end(), e, before);
    m_items.insert(at, std::move(e));
}

bool ContactsArray::insertOrUpdate(AContact* contact, uint64_t key, bool update)
{
    auto it = find(contact, false);
    if (it == m_items.end()) {
        insert(contact, key);
        return true;
    }
    // Without update the array may now be out of order, and the caller owes a resort before the
    // next insert.
    it->key = key;
    if (update) resort();
    return false;
}

void ContactsArray::resort()
{
    // std::sort is not stable: pairs equal in key and sort key may swap places.
    std::sort(m_items.begin(), m_items.end(), before);
}

void ContactsArray::remove(AContact* contact)
{
    auto it = find(contact, true);
    if (it != m_items.end()) erase(it);
}

void ContactsArray::removeAt(size_t index)
{
    if (index < m_items.size()) erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

ContactsArray::iterator ContactsArray::erase(iterator position)
{
    // Released after it left the array.
    AContact::Ptr contact = std::move(position->contact);
    return m_items.erase(position);
}

bool ContactsArray::removeContact(AContact* contact)
{
    auto it = find(contact, false);
    if (it == m_items.end()) return false;
    erase(it);
    return true;
}

ContactsArray::iterator ContactsArray::find(AContact* contact, bool log)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [contact](const Entry& e) { return e.contact == contact; });
    if (it == m_items.end() && log) LOG_PNC("ZAZ::UI AContact[%p] not found", static_cast<void*>(contact));
    return it;
}

ContactsArray::iterator ContactsArray::findByUser(uint64_t uid)
{
    return std::find_if(m_items.begin(), m_items.end(), [uid](const Entry& e) { return e.contact->userId() == uid; });
}

void ContactsArray::clear()
{
    std::vector<Entry> items;
    // m_items is empty before the first reference goes, so code run by a contact's release finds
    // no half-cleared array.
    items.swap(m_items);
    for (Entry& e : items) e.contact = nullptr;
}

} // namespace ZAZ::UI
