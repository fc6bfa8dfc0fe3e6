#pragma once
// ZAZ::UI::ContactsArray: contacts paired with a 64-bit key, kept ordered: a greater key first, then
// the smaller sort key in byte order. Holds one reference of each contact. The UI thread.
#include "ZAZ/UI/Contacts/AContact.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZAZ::UI {

class ContactsArray {
public:
    struct Entry {
        AContact::Ptr contact;
        uint64_t key;
    };
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    ContactsArray() = default;
    ContactsArray(const ContactsArray&) = delete;
    ContactsArray& operator=(const ContactsArray&) = delete;
    ~ContactsArray() { clear(); }

    // Takes a reference; placed after the pairs equal to it.
    void insert(AContact* contact, uint64_t key);
    // False when the contact was present: its key is set and the array re-sorted only with update.
    bool insertOrUpdate(AContact* contact, uint64_t key, bool update);
    void resort();
    // Releases the contact's reference; an absent contact is logged and nothing changes.
    void remove(AContact* contact);
    void removeAt(size_t index);
    iterator erase(iterator position);
    bool removeContact(AContact* contact);
    iterator find(AContact* contact, bool log);
    iterator findByUser(uint64_t uid);
    void clear();

    size_t size() const noexcept { return m_items.size(); }
    bool empty() const noexcept { return m_items.empty(); }
    const Entry& operator[](size_t i) const noexcept { return m_items[i]; }
    iterator begin() noexcept { return m_items.begin(); }
    iterator end() noexcept { return m_items.end(); }
    const_iterator begin() const noexcept { return m_items.begin(); }
    const_iterator end() const noexcept { return m_items.end(); }

    static bool before(const Entry& a, const Entry& b) noexcept;

private:
    std::vector<Entry> m_items;
};

} // namespace ZAZ::UI
