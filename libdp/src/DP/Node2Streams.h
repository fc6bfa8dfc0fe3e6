#pragma once
// DP::Node2Streams: which streams (conference id, stream id) are fed through which node.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace DP {

class Node2Streams {
public:
    using StreamKey = std::pair<uint32_t, uint32_t>;

    void add(uint32_t node, uint32_t conferenceId, uint32_t streamId) { m_map[node].insert({conferenceId, streamId}); }
    void streamsOf(uint32_t node, std::vector<StreamKey>& out) const
    {
        auto it = m_map.find(node);
        if (it != m_map.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
    void eraseNode(uint32_t node) { m_map.erase(node); }
    // Removes the pair everywhere and the nodes left without pairs.
    void removeStream(uint32_t conferenceId, uint32_t streamId)
    {
        for (auto it = m_map.begin(); it != m_map.end();) {
            it->second.erase({conferenceId, streamId});
            it = it->second.empty() ? m_map.erase(it) : std::next(it);
        }
    }
    bool hasNode(uint32_t node) const { return m_map.count(node) != 0; }

private:
    std::map<uint32_t, std::set<StreamKey>> m_map;
};

} // namespace DP
