#pragma once
// DP::Net::RedialBackoff: the delay before the next dial of a link that keeps failing. The first redial
// goes at once; each further failure doubles the delay from kFirstDelayMs up to kMaxDelayMs. A link
// that reaches its handshake and then stays up for kStableLinkMs ends the run of failures; one
// lost sooner (a peer that answers the hello and drops the link) counts as one more failure.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

namespace DP::Net {

class RedialBackoff {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr uint32_t kFirstDelayMs = 250;
    static constexpr uint32_t kMaxDelayMs = 4000;
    static constexpr std::chrono::milliseconds kStableLinkMs{10000};

    // A try failed, or a link was lost: answers the delay before the next try (0: at once).
    uint32_t onFailure(Clock::time_point now = Clock::now()) noexcept
    {
        if (m_linkedAt && now - *m_linkedAt >= kStableLinkMs) reset();
        m_linkedAt.reset();
        if (m_failures++ == 0)
            m_delayMs = 0;
        else
            m_delayMs = m_delayMs == 0 ? kFirstDelayMs : std::min(m_delayMs * 2, kMaxDelayMs);
        return m_delayMs;
    }
    // A link reached its handshake.
    void onLinked(Clock::time_point now = Clock::now()) noexcept { m_linkedAt = now; }
    void reset() noexcept
    {
        m_failures = 0;
        m_delayMs = 0;
        m_linkedAt.reset();
    }

    // Failures in a row, and the delay the last one asked for.
    uint32_t failures() const noexcept { return m_failures; }
    uint32_t delayMs() const noexcept { return m_delayMs; }
    bool linked() const noexcept { return m_linkedAt.has_value(); }

private:
    uint32_t m_failures = 0;
    uint32_t m_delayMs = 0;
    std::optional<Clock::time_point> m_linkedAt;
};

} // namespace DP::Net
