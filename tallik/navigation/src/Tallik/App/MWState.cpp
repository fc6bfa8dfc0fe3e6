/*
 * Keeps the selected page and tells listeners when setPage changes it or pops the page area back.
 * Callbacks and listener objects share one list of entries with ids, which notifyAll walks.
 */
#include "Tallik/App/MWState.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/ViewController.h"

#include <algorithm>

namespace Tallik::App {

MWState& MWState::of(TKD::UiContext& ctx)
{
    return ctx.single<MWState>();
}

void MWState::setPage(TKD::UiContext& ctx, MWPage page, bool remember)
{
    MWState& s = of(ctx);
    Utils::ViewController* view = s.m_area;
    if (page == s.m_page && (!view || view->pages().size() <= 1)) return;
    // Read before m_page is overwritten: going from chat to phone with remember keeps chat, and a
    // later change without it clears that.
    s.m_prevPage = remember ? std::optional<MWPage>(s.m_page) : std::nullopt;
    s.m_page = page;
    if (view) view->popToHome();
    // Comes last, so listeners already find the new page and prevPage.
    s.notifyAll();
}

MWState::ListenerId MWState::addListener(std::function<void()> onCurrentPageChanged)
{
    const ListenerId id = m_nextId++;
    m_listeners.push_back({id, std::move(onCurrentPageChanged)});
    return id;
}

void MWState::delListener(ListenerId id)
{
    std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
}

void MWState::addListener(MWStateListenerMixIn* listener)
{
    if (!listener || std::any_of(m_listeners.begin(), m_listeners.end(),
                                 [listener](const Entry& e) { return e.listener == listener; }))
        return;
    // The pointer is not owned: a listener must be removed before it is destroyed.
    m_listeners.push_back({m_nextId++, [listener] { listener->onCurrentPageChanged(); }, listener});
}

void MWState::delListener(MWStateListenerMixIn* listener)
{
    if (listener) std::erase_if(m_listeners, [listener](const Entry& e) { return e.listener == listener; });
}

void MWState::notifyAll()
{
    // A listener may add or remove listeners: walk a copy, skipping the ones gone meanwhile.
    const auto listeners = m_listeners;
    for (const Entry& entry : listeners) {
        const auto id = entry.id;
        // Looked up by id, as positions shift when entries go and ids are not reused. A listener
        // added during the walk first hears the next change.
        const bool live =
            std::any_of(m_listeners.begin(), m_listeners.end(), [id](const Entry& l) { return l.id == id; });
        if (live && entry.onCurrentPageChanged) entry.onCurrentPageChanged();
    }
}

} // namespace Tallik::App
