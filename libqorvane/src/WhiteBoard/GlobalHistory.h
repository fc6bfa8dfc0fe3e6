#pragma once
// WhiteBoard::GlobalHistory: every item of the picture in creation order (each holding a reference)
// and the first visible one, where drawing and hit-testing start. A clear hides everything before
// it. Owned by its painter, under the picture's lock.
#include "RefObj.h"
#include "WhiteBoard/Item.h"

#include <cstddef>
#include <span>
#include <vector>

namespace WhiteBoard {

class GlobalHistory {
public:
    // A clear hides everything so far; another item appended while nothing is visible becomes the
    // first visible one.
    void append(RefObj::Ptr<Item> item);
    // A removed clear leaves visible what follows the last clear that stays; a removed first visible
    // item passes that place to the next one.
    void remove(const Item* item);

    // The items from the first visible one on, in creation order.
    std::span<const RefObj::Ptr<Item>> visible() const noexcept
    {
        return std::span<const RefObj::Ptr<Item>>(m_items).subspan(m_firstVisible);
    }
    bool hasVisible() const noexcept { return m_firstVisible < m_items.size(); }
    // Every item, hidden ones included, in creation order.
    const std::vector<RefObj::Ptr<Item>>& all() const noexcept { return m_items; }
    bool empty() const noexcept { return m_items.empty(); }
    size_t size() const noexcept { return m_items.size(); }

private:
    const Item* at(size_t index) const noexcept { return index < m_items.size() ? m_items[index].get() : nullptr; }

    std::vector<RefObj::Ptr<Item>> m_items;
    size_t m_firstVisible = 0; // size() when nothing is visible
};

} // namespace WhiteBoard
