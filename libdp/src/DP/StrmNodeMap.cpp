/*
 * Stores one entry per node; reads go through find, so asking for an absent node returns defaults
 * without inserting anything.
 */
#include "DP/StrmNodeMap.h"

namespace DP {

void StrmNodeMap::update(uint32_t node, uint32_t partner, int32_t level, uint32_t delay)
{
    if (partner != 0 || level != -1)
        m_map[node] = Entry{partner, level, delay};
    else
        m_map.erase(node);
}

StrmNodeMap::Entry StrmNodeMap::get(uint32_t node) const
{
    auto it = m_map.find(node);
    return it == m_map.end() ? Entry{} : it->second;
}

} // namespace DP
