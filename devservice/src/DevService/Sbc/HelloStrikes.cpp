#include "DevService/Sbc/HelloStrikes.h"

#include <algorithm>

namespace DevService::Sbc {

bool HelloStrikes::shutOut(const std::string& number, uint64_t now) const
{
    auto it = m_numbers.find(number);
    return it != m_numbers.end() && now < it->second.until;
}

void HelloStrikes::refused(const std::string& number, uint64_t now)
{
    forgetOld(now);
    if (m_numbers.size() >= maxNumbers && !m_numbers.count(number)) {
        auto oldest = std::min_element(m_numbers.begin(), m_numbers.end(),
                                       [](const auto& a, const auto& b) { return a.second.last < b.second.last; });
        m_numbers.erase(oldest);
    }
    Entry& e = m_numbers[number];
    ++e.count;
    e.last = now;
    if (e.count <= freeRefusals) return;
    const uint32_t doublings = std::min<uint32_t>(e.count - freeRefusals - 1, 6);
    e.until = now + std::min(firstShutOutMs << doublings, longestShutOutMs);
}

void HelloStrikes::forgetOld(uint64_t now)
{
    for (auto it = m_numbers.begin(); it != m_numbers.end();)
        it = now - it->second.last >= memoryMs ? m_numbers.erase(it) : std::next(it);
}

} // namespace DevService::Sbc
