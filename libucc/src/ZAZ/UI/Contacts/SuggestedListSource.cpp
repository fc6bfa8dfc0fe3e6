#include "ZAZ/UI/Contacts/SuggestedListSource.h"

#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsFilter.h"
#include "ZAZ/UI/Contacts/AContactsList.h"

#include <map>
#include <utility>

namespace ZAZ::UI {

void SuggestedListSource::attach()
{
    ContactsSource::attach();
    AContactsList* l = list();
    if (!l) return;
    const std::vector<uint64_t>& uids = l->suggestions();
    for (size_t i = 0; i < uids.size(); ++i) {
        AContact::Ptr contact = AContact::Ptr::adopt(l->needForUser(uids[i]));
        if (contact) m_contacts.insert(contact.get(), kTopKey - i);
    }
}

void SuggestedListSource::onSuggestionsChanged()
{
    AContactsList* l = list();
    if (!l) return;
    // user id -> (new key, old key)
    std::map<uint64_t, std::pair<uint64_t, uint64_t>> keys;
    const std::vector<uint64_t>& uids = l->suggestions();
    for (size_t i = 0; i < uids.size(); ++i) keys[uids[i]] = {kTopKey - i, 0};
    for (auto it = m_contacts.begin(); it != m_contacts.end();) {
        auto k = keys.find(it->contact->userId());
        if (k == keys.end()) {
            AContact::Ptr gone(it->contact);
            it = m_contacts.erase(it);
            if (m_filter) m_filter->contactRemoved(gone.get());
            continue;
        }
        k->second.second = it->key;
        ++it;
    }
    for (const auto& [uid, k] : keys) {
        const auto [newKey, oldKey] = k;
        if (newKey == oldKey) continue;
        if (oldKey != 0) {
            auto it = m_contacts.findByUser(uid);
            if (it == m_contacts.end()) continue;
            AContact::Ptr contact(it->contact);
            it->key = newKey;
            m_contacts.resort();
            if (m_filter) m_filter->contactChanged(contact.get(), newKey, true);
            continue;
        }
        AContact::Ptr contact = AContact::Ptr::adopt(l->needForUser(uid));
        if (!contact) continue;
        m_contacts.insert(contact.get(), newKey);
        if (m_filter) m_filter->contactAdded(contact.get(), newKey);
    }
}

} // namespace ZAZ::UI
