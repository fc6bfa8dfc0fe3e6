/*
 * Keeps one entry per source address; refused() counts and sets the end of the shut-out, and
 * shutOut() only reads it.
 */
#include "DevService/Sbc/HelloStrikes.h"

#include <algorithm>

namespace DevService::Sbc {

bool HelloStrikes::shutOut(const std::string& source, uint64_t now) const
{
    auto it = m_sources.find(source);
    return it != m_sources.end() && now < it->second.until;
}

void HelloStrikes::refused(const std::string& source, uint64_t now)
{
    forgetOld(now);
    if (m_sources.size() >= maxSources && !m_sources.count(source)) {
        auto oldest = std::min_element(m_sources.begin(), m_sources.end(),
                                       [](const auto& a, const auto& b) { return a.second.last < b.second.last; });
        m_sources.erase(oldest);
    }
    Entry& e = m_sources[source];
    ++e.count;
    e.last = now;
    if (e.count <= freeRefusals) return;
    // The ninth refusal shifts by 0 and costs 1 s, the tenth 2 s, the fifteenth 64 s, cut to 60 s.
    // The limit of 6 keeps the shift small however high the count.
    const uint32_t doublings = std::min<uint32_t>(e.count - freeRefusals - 1, 6);
    e.until = now + std::min(firstShutOutMs << doublings, longestShutOutMs);
}

void HelloStrikes::forgetOld(uint64_t now)
{
    // The subtraction is unsigned, so now must not lie before a stored last: the difference would
    // wrap and the entry would go.
    for (auto it = m_sources.begin(); it != m_sources.end();)
        it = now - it->second.last >= memoryMs ? m_sources.erase(it) : std::next(it);
}

} // namespace DevService::Sbc
