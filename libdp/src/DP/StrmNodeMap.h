#pragma once
// DP::StrmNodeMap: for each node of a stream's distribution tree, who feeds it (partner), at
// which level and with which delay (ms). Absent nodes read as partner 0, level -1, delay 1000000.
// Not locked: the stream guards it with its lock.
#include <cstdint>
#include <map>

namespace DP {

class StrmNodeMap {
public:
    struct Entry {
        uint32_t partner = 0;
        int32_t level = -1;
        uint32_t delay = 1000000;
    };

    // partner 0 with level -1 removes the node's entry; anything else creates or overwrites it.
    void update(uint32_t node, uint32_t partner, int32_t level, uint32_t delay);
    uint32_t partnerOf(uint32_t node) const { return get(node).partner; }
    int32_t levelOf(uint32_t node) const { return get(node).level; }
    uint32_t delayOf(uint32_t node) const { return get(node).delay; }
    Entry get(uint32_t node) const;
    const std::map<uint32_t, Entry>& entries() const noexcept { return m_map; }

private:
    std::map<uint32_t, Entry> m_map;
};

} // namespace DP
