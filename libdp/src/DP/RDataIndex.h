#pragma once
// DP::RDataIndex: the next expected sequence index of one sender's reliable data (from 1). Takes
// the next index, refuses duplicates, and refuses a gap while the missing packets may still be
// resent; once a gap has lasted gapTimeoutMs the loss is logged and the index resynchronises to
// the packet at hand, so one lost packet cannot stop a sender's data for good.
// Thread: the loop of its stream.
#include <cstdint>

namespace DP {

namespace Packets {
class P2PStrmRData;
}

class RDataIndex {
public:
    static constexpr uint32_t kDefaultGapTimeoutMs = 15000;

    // True: the caller takes the packet and calls next(). now: the millisecond clock.
    bool accept(const Packets::P2PStrmRData& packet, uint32_t now);
    void next() noexcept
    {
        ++m_expected;
        m_inGap = false;
    }
    uint32_t expected() const noexcept { return m_expected; }
    // The last index taken (0: none yet).
    uint32_t lastAccepted() const noexcept { return m_expected - 1; }

    uint32_t gapTimeoutMs = kDefaultGapTimeoutMs;

private:
    uint32_t m_expected = 1;
    bool m_started = false;
    bool m_inGap = false;
    uint32_t m_gapSince = 0;
};

} // namespace DP
