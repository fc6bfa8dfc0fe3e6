#include "ViE/RouterState.h"

#include <algorithm>
#include <string>

namespace qv::ViE {

RouterState::Route* RouterState::findRoute(uint32_t session)
{
    auto it = routes.find(session);
    return it == routes.end() ? nullptr : &it->second;
}

const RouterState::Route* RouterState::findRoute(uint32_t session) const
{
    auto it = routes.find(session);
    return it == routes.end() ? nullptr : &it->second;
}

bool RouterState::inChain(uint32_t session) const
{
    return inChain(chain, session);
}

bool RouterState::inChain(const PresentersChain& chain, uint32_t session)
{
    return session != 0 && chain.items.size() > 1 &&
           std::find(chain.items.begin() + 1, chain.items.end(), session) != chain.items.end();
}

const PresentersChain& RouterState::slotOrderedChain()
{
    if (!dirty) return slotChain;
    // Every field of the routed chain, its empty flag too; the appends below clear that flag.
    slotChain = chain;
    slotChain.items.clear();
    if (chain.items.empty()) return slotChain;
    slotChain.append(chain.items[0]);
    for (uint32_t k = 1; k < chain.items.size(); ++k) {
        uint32_t id = 0;
        for (const auto& [session, route] : routes) {
            if (route.slot == k && inChain(session)) {
                id = session;
                break;
            }
        }
        slotChain.append(id);
    }
    return slotChain;
}

int32_t RouterState::slotAt(uint32_t index) const
{
    if (index >= chain.items.size()) return -1;
    const Route* r = findRoute(chain.items[index]);
    return r ? int32_t(r->slot) : -1;
}

int32_t RouterState::positionOf(uint32_t session) const
{
    const Route* r = findRoute(session);
    return r ? int32_t(r->position) : -1;
}

uint32_t RouterState::activeSlotMask(uint32_t mask, uint32_t n) const
{
    uint32_t out = 0;
    uint32_t count = 0;
    const size_t len = std::min(chain.items.size(), slotChain.items.size());
    for (uint32_t slot = 0; slot < 25 && count < n && slot < len; ++slot) {
        const bool counts = slot == 0 ? ((mask & 1) != 0 || chain.items[0] != 0) : chain.items[slot] != 0;
        if (counts) {
            out |= 1u << slot;
            ++count;
        }
    }
    return out;
}

std::string RouterState::routesText() const
{
    std::string out;
    for (const auto& [id, r] : routes)
        out +=
            "[" + std::to_string(r.sessionId) + ":" + std::to_string(r.position) + "=>" + std::to_string(r.slot) + "] ";
    return out;
}

} // namespace qv::ViE
