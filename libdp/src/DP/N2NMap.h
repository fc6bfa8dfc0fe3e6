#pragma once
// DP::N2NMap: what a node reported about its links to other nodes. Locked: the server's reports
// and the node dumps reach it from different places.
#include <cstdint>
#include <map>
#include <mutex>

namespace DP {

class N2NMap {
public:
    struct Entry {
        int32_t balance = 0;
        bool connected = false;
        uint32_t minRtt = 0xFFFFFFFF;
        uint32_t avgRtt = 0xFFFFFFFF;
        uint32_t maxRtt = 0xFFFFFFFF;
    };

    void update(uint32_t peer, int32_t balance, bool connected, uint32_t minRtt, uint32_t avgRtt, uint32_t maxRtt)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_map[peer] = Entry{balance, connected, minRtt, avgRtt, maxRtt};
    }
    Entry get(uint32_t peer) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_map.find(peer);
        return it == m_map.end() ? Entry{} : it->second;
    }

private:
    mutable std::mutex m_lock;
    std::map<uint32_t, Entry> m_map;
};

} // namespace DP
