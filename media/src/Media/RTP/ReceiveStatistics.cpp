#include "Media/RTP/ReceiveStatistics.h"

#include <algorithm>
#include <cstdlib>

namespace Media::RTP {

ReceiveStatistics::ReceiveStatistics(int clockRateHz) : m_clockRateHz(clockRateHz > 0 ? clockRateHz : 8000) {}

void ReceiveStatistics::restart(uint16_t sequence)
{
    m_started = true;
    m_maxSeq = sequence;
    m_cycles = 0;
    m_baseSeq = sequence;
    m_badSeq = 0x10000;
    m_received = 0;
    m_expectedPrior = 0;
    m_receivedPrior = 0;
    m_haveTransit = false;
    m_jitterQ4 = 0;
}

void ReceiveStatistics::Update(uint16_t sequence, uint32_t timestamp, int64_t arrivalMs, bool withJitter)
{
    if (!m_started) {
        restart(sequence);
    } else {
        const uint16_t delta = uint16_t(sequence - m_maxSeq);
        if (delta < kMaxDropout) {
            if (sequence < m_maxSeq) m_cycles += 0x10000;
            m_maxSeq = sequence;
        } else if (delta <= uint16_t(0x10000 - kMaxMisorder)) {
            if (sequence != m_badSeq) {
                m_badSeq = uint16_t(sequence + 1);
                return;
            }
            restart(sequence);
        }
        // Otherwise a duplicate or a reordered packet: counted, nothing moves.
    }
    ++m_received;
    if (!withJitter) return;
    const int64_t transit = arrivalMs * m_clockRateHz / 1000 - int64_t(timestamp);
    if (m_haveTransit) {
        int64_t d = std::llabs(transit - m_lastTransit);
        d = std::min<int64_t>(d, int64_t(m_clockRateHz) * 10); // a timestamp wrap or a restart
        m_jitterQ4 += uint32_t(int64_t(d) - int64_t((m_jitterQ4 + 8) >> 4));
    }
    m_haveTransit = true;
    m_lastTransit = transit;
}

int64_t ReceiveStatistics::CumulativeLost() const
{
    if (!m_started) return 0;
    const int64_t expected = int64_t(ExtendedHighest()) - int64_t(m_baseSeq) + 1;
    return expected - int64_t(m_received);
}

ReportBlock ReceiveStatistics::MakeReportBlock(uint32_t ssrc)
{
    ReportBlock b;
    b.ssrc = ssrc;
    if (!m_started) return b;
    const uint64_t expected = uint64_t(int64_t(ExtendedHighest()) - int64_t(m_baseSeq) + 1);
    const int64_t expectedInterval = int64_t(expected - m_expectedPrior);
    const int64_t receivedInterval = int64_t(m_received - m_receivedPrior);
    m_expectedPrior = expected;
    m_receivedPrior = m_received;
    const int64_t lostInterval = expectedInterval - receivedInterval;
    b.fractionLost = (expectedInterval <= 0 || lostInterval <= 0) ? 0 : uint8_t((lostInterval << 8) / expectedInterval);
    b.cumulativeLost = int32_t(std::clamp<int64_t>(CumulativeLost(), -0x800000, 0x7fffff));
    b.extendedHighestSequence = ExtendedHighest();
    b.jitter = Jitter();
    return b;
}

} // namespace Media::RTP
