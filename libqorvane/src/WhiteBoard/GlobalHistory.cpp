/*
 * Keeps the item list and the index of the first visible item in step as items come and go, so
 * that visible() is a plain tail of the list.
 */
#include "WhiteBoard/GlobalHistory.h"

#include "Log/Log.h"

#include <utility>

namespace WhiteBoard {

void GlobalHistory::append(RefObj::Ptr<Item> item)
{
    const Item* added = item.get();
    const bool clear = added->type == Item::ClearType;
    if (!clear && !hasVisible()) LOG_DBG("Set Item %p as first visible item", static_cast<const void*>(added));
    m_items.push_back(std::move(item));
    if (clear) {
        // One past the end means nothing is visible; the next item appended lands on this index
        // and so becomes visible.
        m_firstVisible = m_items.size();
        LOG_DBG("Set first visible item to NULL (%p)", static_cast<const void*>(added));
    }
}

void GlobalHistory::remove(const Item* item)
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() != item) continue;
        // The history may hold the item's last reference: read it before it goes.
        const bool clear = item->type == Item::ClearType;
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
        if (clear) {
            // Everything after the last clear left is visible again.
            m_firstVisible = 0;
            // For line, clear, line, removing the clear finds no other clear, so the index stays 0
            // and both lines show.
            for (size_t j = m_items.size(); j-- > 0;) {
                if (m_items[j]->type != Item::ClearType) continue;
                m_firstVisible = j + 1;
                break;
            }
            LOG_DBG("Change first visible item to %p", static_cast<const void*>(at(m_firstVisible)));
            return;
        }
        const bool wasFirst = m_firstVisible == i;
        // Removing a hidden item shifts the rest down: index 3 becomes 2. If the first visible
        // item itself goes, the unchanged index already names its successor.
        if (m_firstVisible > i) --m_firstVisible;
        if (wasFirst) LOG_DBG("Move first visible item to %p", static_cast<const void*>(at(i)));
        return;
    }
}

} // namespace WhiteBoard
