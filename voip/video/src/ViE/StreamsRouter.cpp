/*
 * Assigns a receive slot to each session in a new presenters chain in two passes: the first claims
 * slots of sessions that already have a route, the second updates positions and gives newcomers
 * the lowest free slots. Going from items 0,5,7 to 0,7,9, session 7 keeps slot 2 and 9 takes slot
 * 1.
 */
#include "ViE/StreamsRouter.h"

#include "Log/Log.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace qv::ViE {

void routeStreams(RouterState& state, const PresentersChain& newChain)
{
    const PresentersChain old = state.chain;
    const uint32_t n = uint32_t(newChain.items.size());
    LOG_EVT("[chain#1] %s", newChain.itemsText().c_str());
    // A different chain length changes the slot range, so all sessions are routed afresh.
    if (n != old.items.size()) state.routes.clear();
    LOG_EVT("[state#1] %s", state.routesText().c_str());

    std::set<uint32_t> free;
    // Slot 0 is never handed out, just as item 0 is never routed here.
    for (uint32_t s = 1; s < n; ++s) free.insert(s);

    // Keep the slots of sessions already shown; drop stale routes that point at them.
    for (uint32_t i = 1; i < n; ++i) {
        const uint32_t w = newChain.items[i];
        if (w == 0) continue;
        const RouterState::Route* route = state.findRoute(w);
        if (!route || !free.count(route->slot)) continue;
        const uint32_t s = route->slot;
        free.erase(s);
        bool settled = false;
        std::vector<uint32_t> contested;
        for (const auto& [id, r] : state.routes) {
            if (r.slot != s) continue;
            // A session present in both chains has the firmest claim to the slot; without one, the
            // first route whose session is in the new chain is spared.
            if (RouterState::inChain(old, id) && RouterState::inChain(newChain, id))
                settled = true;
            else
                contested.push_back(id);
        }
        if (contested.empty()) continue;
        uint32_t spared = 0;
        if (!settled) {
            for (uint32_t id : contested)
                if (RouterState::inChain(newChain, id)) {
                    spared = id;
                    break;
                }
        }
        for (uint32_t id : contested)
            if (id != spared) state.routes.erase(id);
    }

    std::string freeText;
    for (uint32_t s : free) freeText += "[" + std::to_string(s) + "]";
    LOG_EVT("[state#2] %s FREE: %s", state.routesText().c_str(), freeText.c_str());

    // Runs only after all reusable slots are claimed, so a newcomer cannot take one that a later
    // item still holds.
    for (uint32_t i = 1; i < n; ++i) {
        const uint32_t v = newChain.items[i];
        if (v == 0) continue;
        if (RouterState::Route* r = state.findRoute(v)) {
            r->position = i;
        } else if (!free.empty()) {
            const uint32_t slot = *free.begin();
            free.erase(free.begin());
            state.routes[v] = RouterState::Route{v, i, slot};
        } else {
            LOG_FLT("There's no free slot for chain's item(%u,%u)", v, i);
        }
    }

    // A session that just left still counts through the old chain, so its route survives this
    // change and can share a slot until a later one.
    for (auto it = state.routes.begin(); it != state.routes.end();)
        it = !RouterState::inChain(old, it->first) && !RouterState::inChain(newChain, it->first) ? state.eraseRoute(it) : std::next(it);

    state.chain = newChain;
    state.dirty = true;
    LOG_EVT("[state#3] %s", state.routesText().c_str());
}

} // namespace qv::ViE
