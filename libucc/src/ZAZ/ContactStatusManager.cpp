/*
 * Keeps one status per location of a contact and chooses the one that represents the contact.
 */
#include "ZAZ/ContactStatusManager.h"

#include "Log/Log.h"

namespace ZAZ {

void ContactStatusManager::setLocation(uint32_t location, ContactStatus* status)
{
    // Ignoring null keeps every stored pointer valid for bestStatus(), which dereferences them
    // unchecked.
    if (!status) return;
    m_locations[location] = RefObj::Ptr<ContactStatus>(status);
}

bool ContactStatusManager::delLocation(uint32_t location)
{
    auto it = m_locations.find(location);
    if (it == m_locations.end()) {
        LOG_PNC("ZAZ:: ContactStatusManager::delLocation(%u) - location not found", location);
        return false;
    }
    m_locations.erase(it);
    return true;
}

ContactStatus& ContactStatusManager::bestStatus() const
{
    ContactStatus* best = nullptr;
    // The strict comparison keeps the earlier location on a tie: priorities 50, 70, 70 at
    // locations 3, 7, 9 choose 7.
    for (const auto& [location, status] : m_locations)
        if (!best || status->priority > best->priority) best = status.get();
    return best ? *best : ContactStatus::offline();
}

} // namespace ZAZ
