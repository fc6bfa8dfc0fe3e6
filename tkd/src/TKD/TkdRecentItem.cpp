/*
 * Fills the item's fields from one native group read and fetches single calls of that group on
 * demand.
 */
#include "TKD/TkdRecentItem.h"

#include "TKD/UiContext.h"

namespace TKD {

// Without a handle the fields keep what they had. Otherwise one native record replaces them all.
void TkdRecentItem::loadZAZInfo()
{
    if (!m_handle) return;
    const tkd_zaz_PHItemInfo info = m_ctx->zaz.ph_itemInfo(m_handle);
    m_userId = info.peerId;
    m_kind = info.groupKind;
    m_flags = info.flags;
    m_count = info.entriesCount;
    m_name = Tkd::str(info.name);
    m_displayNumber = Tkd::str(info.displayNumber);
    m_callNumber = Tkd::str(info.callNumber);
    m_localNumber = Tkd::str(info.localNumber);
}

TkdRecentEntry TkdRecentItem::zazEntry(uint32_t index) const
{
    if (!m_handle) return {};
    const tkd_zaz_PHGroupEntryInfo e = m_ctx->zaz.ph_groupEntryInfo(m_handle, index);
    // Positional: the order must follow TkdRecentEntry's fields, with the native kind landing in
    // type.
    return {e.time, e.duration, e.cost, e.kind};
}

} // namespace TKD
