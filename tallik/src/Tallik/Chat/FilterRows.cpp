/*
 * Collects the handles of a filter's first rows in order, as bare pointers that are compared by
 * identity and keep no contact alive.
 */
#include "Tallik/Chat/FilterRows.h"

#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"

#include <algorithm>

namespace Tallik::Chat {

std::vector<const void*> FilterRows::of(TKD::Zaz::ZazContactsFilter& filter, uint32_t limit)
{
    const uint32_t rows = std::min(filter.size(), limit);
    std::vector<const void*> out;
    out.reserve(rows);
    for (uint32_t i = 0; i < rows; ++i) out.push_back(filter.localObjAt(i)->handle());
    return out;
}

} // namespace Tallik::Chat
