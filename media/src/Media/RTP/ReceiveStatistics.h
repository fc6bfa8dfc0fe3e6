#pragma once
// Media::RTP::ReceiveStatistics: what a receiver counts of one source for its reception reports
// (RFC 3550 appendix A.1, A.3, A.8): extended highest sequence number, cumulative and interval loss,
// interarrival jitter. A jump is taken as a restart only when the next packet follows it.

#include "Media/RTP/RtcpPacket.h"

#include <cstdint>

namespace Media::RTP {

class ReceiveStatistics {
public:
    explicit ReceiveStatistics(int clockRateHz);

    // withJitter false for packets whose timestamp does not advance with media time (events).
    void Update(uint16_t sequence, uint32_t timestamp, int64_t arrivalMs, bool withJitter = true);
    // The block for an RR; starts a new interval for the fraction lost.
    [[nodiscard]] ReportBlock MakeReportBlock(uint32_t ssrc);

    uint64_t Received() const { return m_received; }
    int64_t CumulativeLost() const;
    uint32_t ExtendedHighest() const { return m_cycles + m_maxSeq; }
    uint32_t Jitter() const { return m_jitterQ4 >> 4; } // in timestamp units
    bool Started() const { return m_started; }

private:
    static constexpr uint16_t kMaxDropout = 3000;
    static constexpr uint16_t kMaxMisorder = 100;

    void restart(uint16_t sequence);

    int m_clockRateHz;
    bool m_started = false;
    uint16_t m_maxSeq = 0;
    uint32_t m_cycles = 0;
    uint32_t m_baseSeq = 0;
    uint32_t m_badSeq = 0x10000; // not a 16-bit value: no jump pending
    uint64_t m_received = 0;
    uint64_t m_expectedPrior = 0;
    uint64_t m_receivedPrior = 0;
    bool m_haveTransit = false;
    int64_t m_lastTransit = 0;
    uint32_t m_jitterQ4 = 0;
};

} // namespace Media::RTP
