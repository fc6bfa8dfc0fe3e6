#pragma once
// DP::RedialBackoff: the delay before the next dial of a link that keeps failing. The first redial
// goes at once; each further failure without a link that reached its handshake in between doubles
// the delay from kFirstDelayMs up to kMaxDelayMs. reset() when a link reaches its handshake.
#include <algorithm>
#include <cstdint>

namespace DP {

class RedialBackoff {
public:
    static constexpr uint32_t kFirstDelayMs = 250;
    static constexpr uint32_t kMaxDelayMs = 4000;

    // A try failed: answers the delay before the next one (0: at once).
    uint32_t onFailure() noexcept
    {
        if (m_failures++ == 0)
            m_delayMs = 0;
        else
            m_delayMs = m_delayMs == 0 ? kFirstDelayMs : std::min(m_delayMs * 2, kMaxDelayMs);
        return m_delayMs;
    }
    void reset() noexcept
    {
        m_failures = 0;
        m_delayMs = 0;
    }

    // Failures in a row, and the delay the last one asked for.
    uint32_t failures() const noexcept { return m_failures; }
    uint32_t delayMs() const noexcept { return m_delayMs; }

private:
    uint32_t m_failures = 0;
    uint32_t m_delayMs = 0;
};

} // namespace DP
