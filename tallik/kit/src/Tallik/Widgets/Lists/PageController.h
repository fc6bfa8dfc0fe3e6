#pragma once
// Tallik::Widgets::PageController: the position of a paged view, fractional while a swipe is
// under way, and its listeners. The paged view owns it and moves it; indicators follow it.
// Thread: the GUI thread.
#include <functional>
#include <map>
#include <optional>

namespace Tallik::Widgets {

class PageController {
public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    // The page position, none while no view shows pages.
    std::optional<double> page() const { return m_page; }
    void setPage(std::optional<double> page);

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);
    size_t listenerCount() const { return m_listeners.size(); }

private:
    std::optional<double> m_page;
    ListenerId m_next = 1;
    std::map<ListenerId, Listener> m_listeners;
};

} // namespace Tallik::Widgets
