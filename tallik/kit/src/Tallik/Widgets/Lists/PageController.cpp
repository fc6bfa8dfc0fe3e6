/*
 * Stores the position and, when it differs from the last one, calls the listeners in the order of
 * their ids.
 */
#include "Tallik/Widgets/Lists/PageController.h"

#include <vector>

namespace Tallik::Widgets {

void PageController::setPage(std::optional<double> page)
{
    if (page == m_page) return;
    m_page = page;
    // Ids are copied first, so a listener added during the round is not called in it.
    std::vector<ListenerId> ids;
    for (const auto& [id, fn] : m_listeners) ids.push_back(id);
    for (ListenerId id : ids) {
        // A listener may remove others (or itself) on the way.
        auto it = m_listeners.find(id);
        if (it == m_listeners.end()) continue;
        // A copy is called, so that a listener removing itself does not destroy the function that
        // is running.
        Listener fn = it->second;
        fn();
    }
}

PageController::ListenerId PageController::addListener(Listener listener)
{
    const ListenerId id = m_next++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void PageController::removeListener(ListenerId id)
{
    m_listeners.erase(id);
}

} // namespace Tallik::Widgets
