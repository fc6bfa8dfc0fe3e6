#pragma once
// ZAZ::UI::ANetUserInfo: the network-side user record a resolver keeps: the presence reported per
// location and the roster-group bookkeeping of a roster synchronisation. A true result of the
// changing operations means the UI copy is stale and the caller publishes the record.
// Thread: the client's network loop only.
#include "ZAZ/ContactStatusManager.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZAZ {
class RosterContactInfo;
}

namespace ZAZ::UI {

class ANetUserInfo : public AUserInfo {
public:
    using Ptr = RefObj::Ptr<ANetUserInfo>;

    // With a roster item: its names, e-mail, profile and visibility, source 1, resolved.
    ANetUserInfo(uint64_t uid, const RosterContactInfo* item);
    ~ANetUserInfo() override;

    bool setStatus(uint32_t location, ContactStatus* status);
    // False (logged by the status map) for a location never reported.
    bool setOffline(uint32_t location);
    // The best location's status becomes current; true when it changed.
    bool refreshStatus();
    // Drops every location; a status other than offline becomes a fresh offline status.
    void resetStatus();

    bool applyRosterItem(const RosterContactInfo& item, bool isSelf, bool syncMode);
    // Takes the item's texts and visibility where they differ; true on a change.
    bool updateFromRosterItem(const RosterContactInfo& item);
    // The names an own profile was saved with; the display name joins them ("First Last", or the
    // one that is there). True on a change.
    bool rename(const std::string& first, const std::string& last);
    bool removeGroup(uint64_t groupId);
    // Clears the roster-sync list before a new roster sync.
    void clearSyncGroups() noexcept { m_syncGroups.clear(); }
    // Ends a roster sync: the collected groups (ascending) become the groups; publishes when stale.
    void finishRosterSync(Resolver& resolver);
    // The same without publishing; true when the UI copy is stale afterwards.
    bool finishSync();

    bool isSyncing() const noexcept { return m_syncing; }
    const std::vector<uint64_t>& syncGroups() const noexcept { return m_syncGroups; }
    size_t locationCount() const noexcept { return m_locations.size(); }

    // Links in the resolver's list of unresolved users.
    ANetUserInfo* prev = nullptr;
    ANetUserInfo* next = nullptr;

private:
    bool staleAndNotSyncing() const noexcept { return !hasFlag(UICopyCurrent) && !m_syncing; }

    ContactStatusManager m_locations;
    std::vector<uint64_t> m_syncGroups;
    bool m_syncing = false;
};

} // namespace ZAZ::UI
