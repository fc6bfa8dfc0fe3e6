#pragma once
// qv::ViE::RouterState: which receive slot carries each session of the last routed chain. Item 0
// of a chain is the channel's main stream and never gets a slot; slots run 1 … n − 1. A route may
// name a session that only the previous chain held; readers ignore it and the next routing drops
// it. The channel keeps one under its lock and routes a private copy (routeStreams).

#include "ViE/PresentersChain.h"

#include <cstdint>
#include <map>

namespace qv::ViE {

struct RouterState {
    struct Route {
        uint32_t sessionId = 0;
        uint32_t position = 0; // index in chain
        uint32_t slot = 0;
        bool operator==(const Route&) const = default;
    };
    using Routes = std::map<uint32_t, Route>;

    PresentersChain chain;
    PresentersChain slotChain;
    Routes routes;
    bool dirty = true;

    static void copyChain(PresentersChain& to, const PresentersChain& from) { to = from; }
    Route* findRoute(uint32_t session);
    const Route* findRoute(uint32_t session) const;
    Routes::iterator eraseRoute(Routes::iterator entry) { return routes.erase(entry); }
    // Item k ≥ 1: the session routed to slot k that stands at an index ≥ 1 of chain, or 0.
    const PresentersChain& slotOrderedChain();
    // The slot of the session at an index of chain; -1 past its end or without a route.
    int32_t slotAt(uint32_t index) const;
    // The position of the session's route, -1 without one.
    int32_t positionOf(uint32_t session) const;
    // At most n slots of 0–24 within both chains' lengths: slot 0 when bit 0 of mask is set or
    // chain item 0 is nonzero, slot i ≥ 1 when chain item i is nonzero.
    uint32_t activeSlotMask(uint32_t mask, uint32_t n) const;
    // Whether the session stands at an index of 1 or more of chain.
    bool inChain(uint32_t session) const;
    // The same for any chain.
    static bool inChain(const PresentersChain& chain, uint32_t session);
    std::string routesText() const; // "[session:position=>slot] ..."
};

} // namespace qv::ViE
