/*
 * Tracks one user's presence and roster groups on the network side and reports through bool
 * results when the UI copy is stale. Presence is stored per location in m_locations, and
 * refreshStatus makes the best one current through the base class. Group changes go to groupIds,
 * or to m_syncGroups while a roster sync runs. A sync is clearSyncGroups, then applyRosterItem
 * with syncMode, then finishSync or finishRosterSync, which also publishes. Until it ends, the
 * group operations return false, so no half-collected record is published.
 */
#include "ZAZ/UI/Contacts/ANetUserInfo.h"

#include "Log/Log.h"
#include "ZAZ/RosterContactInfo.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <algorithm>

namespace ZAZ::UI {

namespace {

// Takes from when different; true on a change.
bool take(std::string& field, const std::string& from)
{
    if (field == from) return false;
    field = from;
    return true;
}

} // namespace

ANetUserInfo::ANetUserInfo(uint64_t uid, const RosterContactInfo* item) : AUserInfo(uid)
{
    if (!item) return;
    displayName = item->text3;
    firstName = item->text8;
    lastName = item->text9;
    email = item->text10;
    profile = item->text67;
    visibility = item->value117;
    source = FromRoster;
    setResolved(true);
}

ANetUserInfo::~ANetUserInfo() = default;

bool ANetUserInfo::setStatus(uint32_t location, ContactStatus* status)
{
    if (!status) return false;
    m_locations.setLocation(location, status);
    return refreshStatus();
}

bool ANetUserInfo::setOffline(uint32_t location)
{
    if (!m_locations.delLocation(location)) return false;
    return refreshStatus();
}

bool ANetUserInfo::refreshStatus()
{
    // The base setter is named in full because this class's two-argument setStatus hides it. It
    // compares by content, so a report that leaves the best status equal returns false.
    return AUserInfo::setStatus(&m_locations.bestStatus());
}

void ANetUserInfo::resetStatus()
{
    m_locations = ContactStatusManager();
    // A status of type 0 stays, so the UI copy does not go stale for nothing. Any other is
    // replaced by a new object, because copies of this record share the old one.
    if (m_status->type == 0) return;
    m_status = RefObj::Ptr<ContactStatus>::adopt(new ContactStatus());
    invalidateUICopy();
}

bool ANetUserInfo::updateFromRosterItem(const RosterContactInfo& item)
{
    bool changed = take(displayName, item.text3);
    // The |= form runs each take; with || the first difference would leave the later fields
    // uncopied.
    changed |= take(firstName, item.text8);
    changed |= take(lastName, item.text9);
    changed |= take(email, item.text10);
    changed |= take(profile, item.text67);
    if (visibility != item.value117) {
        visibility = item.value117;
        changed = true;
    }
    source = FromRoster;
    if (changed) invalidateUICopy();
    return changed;
}

bool ANetUserInfo::rename(const std::string& first, const std::string& last)
{
    const std::string joined = first + (first.empty() || last.empty() ? "" : " ") + last;
    bool changed = take(firstName, first);
    changed |= take(lastName, last);
    changed |= take(displayName, joined);
    if (changed) invalidateUICopy();
    return changed;
}

bool ANetUserInfo::applyRosterItem(const RosterContactInfo& item, bool isSelf, bool syncMode)
{
    if (syncMode) m_syncing = true;
    if (isSelf && item.groupId != 0) {
        // Nothing of the item is taken: the own record stays unresolved until its profile comes.
        LOG_DBG("ZAZ::UI sync self contact %llu profile only from private roster group, profile from group %llu "
                "ignored",
                static_cast<unsigned long long>(userId), static_cast<unsigned long long>(item.groupId));
    } else {
        updateFromRosterItem(item);
        setResolved(true);
    }
    // The group counts even when the item's texts were ignored above. Once m_syncing is set, items
    // without syncMode are collected here too, until finishSync clears it.
    std::vector<uint64_t>& target = m_syncing ? m_syncGroups : groupIds;
    if (std::find(target.begin(), target.end(), item.groupId) == target.end()) {
        target.push_back(item.groupId);
        if (!m_syncing) invalidateUICopy();
    }
    return staleAndNotSyncing();
}

bool ANetUserInfo::removeGroup(uint64_t id)
{
    std::vector<uint64_t>& target = m_syncing ? m_syncGroups : groupIds;
    // The last id overwrites the removed one, so order is not kept: removing 4 from 4, 6, 9 leaves
    // 9, 6.
    auto it = std::find(target.begin(), target.end(), id);
    if (it != target.end()) {
        *it = target.back();
        target.pop_back();
        if (!m_syncing) invalidateUICopy();
    }
    return staleAndNotSyncing();
}

bool ANetUserInfo::finishSync()
{
    m_syncing = false;
    if (m_syncGroups.size() != groupIds.size()) {
        groupIds.clear();
        invalidateUICopy();
    }
    // Sorting comes before the comparison by position: groups 5, 7 against collected 7, 5 change
    // nothing, while collected 9, 7 become 7, 9 and rewrite both places.
    std::sort(m_syncGroups.begin(), m_syncGroups.end());
    for (size_t i = 0; i < m_syncGroups.size(); ++i) {
        if (i < groupIds.size()) {
            if (groupIds[i] != m_syncGroups[i]) {
                groupIds[i] = m_syncGroups[i];
                invalidateUICopy();
            }
        } else {
            groupIds.push_back(m_syncGroups[i]);
            invalidateUICopy();
        }
    }
    // Also true when only texts changed during the sync, since those marked the copy stale while
    // publishing was held back.
    return !hasFlag(UICopyCurrent);
}

void ANetUserInfo::finishRosterSync(Resolver& resolver)
{
    if (!finishSync()) return;
    LOG_DBG("ZAZ::UI user %llu updated after roster sync for persona %llu", static_cast<unsigned long long>(userId),
            static_cast<unsigned long long>(resolver.ownerId()));
    publish(this, resolver);
}

} // namespace ZAZ::UI
