#pragma once
// ZAZ::ContactStatusManager: the statuses of one contact by location id (ascending), each held by
// reference. Filled by the contact code on the listener's status events. One thread at a time.
#include "RefObj.h"
#include "ZAZ/ContactStatus.h"

#include <cstdint>
#include <map>

namespace ZAZ {

class ContactStatusManager {
public:
    // The location's status, replacing an older one (takes a reference).
    void setLocation(uint32_t location, ContactStatus* status);
    // Releases and removes the location's status; false (logged) when the location is unknown.
    bool delLocation(uint32_t location);
    // The highest priority, the lowest location among equals; offline() without locations.
    ContactStatus& bestStatus() const;
    size_t size() const noexcept { return m_locations.size(); }

private:
    std::map<uint32_t, RefObj::Ptr<ContactStatus>> m_locations;
};

} // namespace ZAZ
