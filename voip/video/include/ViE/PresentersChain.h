#pragma once
// qv::ViE::PresentersChain: what a layout publishes: one session id per tile (0 = an empty tile)
// and a few facts about the view. A plain value; whoever holds one guards it.

#include <cstdint>
#include <string>
#include <vector>

namespace qv::ViE {

struct PresentersChain {
    uint32_t viewLayout = 0; // 0 Sidebar, 1 Gallery
    uint32_t ownSessionId = 0;
    uint32_t primaryId = 0;    // Sidebar: the presenter of the primary tile
    uint32_t substituteId = 0; // Sidebar: shown in place of the own session while it is primary
    bool discardPrimary = false;
    bool rewinding = false;
    bool empty = true; // until a nonzero id is appended
    std::vector<uint32_t> items;

    void append(uint32_t id)
    {
        items.push_back(id);
        if (id != 0) empty = false;
    }
    bool operator==(const PresentersChain&) const = default;
    // "[a] [b] ..." for log lines.
    std::string itemsText() const;
};

} // namespace qv::ViE
