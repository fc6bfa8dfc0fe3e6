#pragma once
// Tallik::Chat::FilterRows: the native contacts of a filter's first rows as a list shows them, so
// that the list is built again only when they change: the filter reports each answer of the
// service's suggestions, also one that changes no row, and a list built again under the pointer
// drops a click that is under way. Held by the list; thread: the UI thread.
#include <cstdint>
#include <utility>
#include <vector>

namespace TKD::Zaz {
class ZazContactsFilter;
}

namespace Tallik::Chat {

class FilterRows {
public:
    // The native contacts of the filter's first rows, at most limit.
    static std::vector<const void*> of(TKD::Zaz::ZazContactsFilter& filter, uint32_t limit);

    // Whether the filter's first rows (at most limit) are now other than the shown ones.
    bool changed(TKD::Zaz::ZazContactsFilter& filter, uint32_t limit) const { return of(filter, limit) != m_shown; }
    void show(std::vector<const void*> rows) { m_shown = std::move(rows); }
    void clear() { m_shown.clear(); }

private:
    std::vector<const void*> m_shown;
};

} // namespace Tallik::Chat
