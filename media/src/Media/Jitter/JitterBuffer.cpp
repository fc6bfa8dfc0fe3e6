#include "Media/Jitter/JitterBuffer.h"

#include <algorithm>
#include <cmath>

namespace Media::Jitter {

JitterBuffer::JitterBuffer(const Config& config) : m_config(config)
{
    if (m_config.clockRateHz <= 0) m_config.clockRateHz = 8000;
    if (m_config.maxPackets < 2) m_config.maxPackets = 2;
    m_config.maxDelayMs = std::max(m_config.maxDelayMs, m_config.minDelayMs);
    m_targetMs = m_config.minDelayMs;
}

void JitterBuffer::Reset()
{
    m_packets.clear();
    m_started = false;
    m_playing = false;
    m_haveProbe = false;
    m_packetTs = 0;
    m_underruns = 0;
    m_waited = 0;
    m_transits.clear();
    m_delays.fill(0.0);
    m_fastest = 0;
    m_delayMs = 0;
    m_stretching = Output::Stretch::None;
    m_excessMs = 0;
    m_targetMs = m_config.minDelayMs;
    m_spreadMs = 0;
    m_growing = false;
    m_concealed.clear();
}

uint32_t JitterBuffer::packetTs() const
{
    return m_packetTs ? m_packetTs : uint32_t(m_config.clockRateHz / 1000 * m_config.packetMs);
}

int64_t JitterBuffer::extend(uint16_t sequence) const
{
    return m_highest + int16_t(uint16_t(sequence - uint16_t(m_highest)));
}

bool JitterBuffer::jumped(const JitterPacket& packet, int64_t ext) const
{
    if (packet.ssrc != m_ssrc) return true;
    const int16_t delta = int16_t(uint16_t(packet.sequenceNumber - uint16_t(m_highest)));
    if (delta == INT16_MIN || ext > m_highest + kMaxDropout || ext < m_highest - kMaxMisorder) return true;
    // Ten seconds of media time away from where the sequence number says it should be.
    const int64_t expected = int64_t(m_highestTs) + (ext - m_highest) * int64_t(packetTs());
    const int64_t apart = int32_t(packet.timestamp - uint32_t(expected));
    return packet.audio && std::llabs(apart) > int64_t(m_config.clockRateHz) * 10;
}

void JitterBuffer::restart(const JitterPacket& packet)
{
    Reset();
    m_started = true;
    m_ssrc = packet.ssrc;
    m_highest = int64_t(1) << 20; // room below for reordered packets
    m_highest += packet.sequenceNumber;
    m_highestTs = packet.timestamp;
    m_next = m_highest;
    m_floor = 0;
}

JitterBuffer::InsertResult JitterBuffer::Insert(JitterPacket packet, int64_t arrivalMs)
{
    if (packet.payload.size() > m_config.maxPayloadBytes) {
        ++m_stats.refused;
        return InsertResult::Refused;
    }
    InsertResult result = InsertResult::Accepted;
    if (!m_started) {
        restart(packet);
    } else if (jumped(packet, extend(packet.sequenceNumber))) {
        const bool confirms = m_haveProbe && packet.ssrc == m_probeSsrc && packet.sequenceNumber == m_probeNext;
        if (!confirms) {
            m_haveProbe = true;
            m_probeSsrc = packet.ssrc;
            m_probeNext = uint16_t(packet.sequenceNumber + 1);
            ++m_stats.refused;
            return InsertResult::Refused;
        }
        restart(packet);
        ++m_stats.resyncs;
        result = InsertResult::Resynchronised;
    }
    m_haveProbe = false;
    const int64_t ext = extend(packet.sequenceNumber);
    if (ext < m_floor) {
        ++m_stats.late;
        // It came after its time was concealed: the target takes its delay in, and the delay grows
        // at once. (One already played is a late copy.)
        if (packet.audio && m_playing && std::find(m_concealed.begin(), m_concealed.end(), ext) != m_concealed.end()) {
            measure(packet, ext, arrivalMs);
            m_growing = true;
        }
        return InsertResult::Late;
    }
    if (m_packets.count(ext)) {
        ++m_stats.duplicates;
        return InsertResult::Duplicate;
    }
    measure(packet, ext, arrivalMs);
    if (ext > m_highest) {
        m_highest = ext;
        if (packet.audio) m_highestTs = packet.timestamp;
    }
    m_packets.emplace(ext, std::move(packet));
    // Bounded: the oldest packets go first, and playout moves past them.
    while (m_packets.size() > m_config.maxPackets ||
           m_packets.begin()->first + int64_t(m_config.maxPackets) <= m_highest) {
        m_floor = std::max(m_floor, m_packets.begin()->first + 1);
        m_next = std::max(m_next, m_floor);
        m_packets.erase(m_packets.begin());
        ++m_stats.discarded;
        if (m_packets.empty()) break;
    }
    ++m_stats.accepted;
    return result;
}

void JitterBuffer::measure(const JitterPacket& packet, int64_t ext, int64_t arrivalMs)
{
    if (!packet.audio) return;
    auto previous = m_packets.find(ext - 1);
    if (previous != m_packets.end() && previous->second.audio) {
        const uint32_t step = packet.timestamp - previous->second.timestamp;
        if (step > 0 && step <= uint32_t(m_config.clockRateHz / 5)) m_packetTs = step;
    }
    const double transit = double(arrivalMs) - double(packet.timestamp) * 1000.0 / m_config.clockRateHz;
    if (!m_transits.empty() && std::fabs(transit - m_transits.back()) > 4.0e9 / m_config.clockRateHz)
        m_transits.clear(); // the 32-bit timestamp wrapped
    m_transits.push_back(transit);
    if (m_transits.size() > kDelayWindow) m_transits.pop_front();
    const double fastest = *std::min_element(m_transits.begin(), m_transits.end());
    // A faster packet than any before: the delays measured so far were short by the difference.
    if (m_transits.size() > 1 && fastest < m_fastest) {
        const size_t shift = size_t(std::lround((m_fastest - fastest) / kBucketMs));
        if (shift > 0) {
            for (size_t b = kBuckets; b-- > 0;) {
                const size_t to = std::min(b + shift, kBuckets - 1);
                if (to != b) {
                    m_delays[to] += m_delays[b];
                    m_delays[b] = 0;
                }
            }
        }
    }
    m_fastest = fastest;
    // The delay of this packet behind the fastest recent one goes into a histogram that forgets.
    const size_t bucket = size_t(std::clamp((transit - m_fastest) / kBucketMs, 0.0, double(kBuckets - 1)));
    double total = 0;
    for (double& share : m_delays) total += share *= kForget;
    m_delays[bucket] += 1.0 - kForget;
    total += 1.0 - kForget;
    size_t quantile = 0;
    for (double below = m_delays[0]; below < total * kQuantile && quantile + 1 < kBuckets;)
        below += m_delays[++quantile];
    // The upper edge of the quantile's bucket.
    m_spreadMs = int(quantile + 1) * kBucketMs;
    const int wanted = m_spreadMs + packetMs();
    m_targetMs = std::clamp(wanted, m_config.minDelayMs, m_config.maxDelayMs);
}

int JitterBuffer::packetMs() const
{
    return int(packetTs() * 1000 / uint32_t(m_config.clockRateHz));
}

int32_t JitterBuffer::bufferedTs() const
{
    if (m_packets.empty()) return 0;
    const uint32_t start = m_playing ? m_playTs : m_packets.begin()->second.timestamp;
    return std::max<int32_t>(0, int32_t(m_highestTs + packetTs() - start));
}

double JitterBuffer::mediaMs(uint32_t timestamp) const
{
    // On the scale of the transits: measured from the highest timestamp, across a wrap.
    return (double(m_highestTs) - double(int32_t(m_highestTs - timestamp))) * 1000.0 / m_config.clockRateHz;
}

int JitterBuffer::delayMs(int64_t nowMs) const
{
    if (m_transits.empty()) return 0;
    const uint32_t at = m_playing || m_packets.empty() ? m_playTs : m_packets.begin()->second.timestamp;
    return int(std::clamp(std::round(double(nowMs) - mediaMs(at) - m_fastest), -1e9, 1e9));
}

JitterBuffer::Output::Stretch JitterBuffer::stretchFor(int delay)
{
    // Hysteresis: a correction starts 10 ms away from the target and runs until within 2 ms. A
    // smaller excess that stays (the delay settled above the target after a wait, a start or a
    // fall of the target) is taken off as well once its running mean passes kSettledExcessMs.
    using Stretch = Output::Stretch;
    m_excessMs += (double(delay - m_targetMs) - m_excessMs) * kExcessSmoothing;
    if (m_stretching == Stretch::Shorten && delay <= m_targetMs + 2) m_stretching = Stretch::None;
    if (m_stretching == Stretch::Lengthen && delay >= m_targetMs - 2) m_stretching = Stretch::None;
    if (m_stretching == Stretch::None) {
        if (delay > m_targetMs + 10 || (delay > m_targetMs + 2 && m_excessMs > kSettledExcessMs))
            m_stretching = Stretch::Shorten;
        if (delay < m_targetMs - 10) m_stretching = Stretch::Lengthen;
    }
    return m_stretching;
}

JitterBuffer::Output JitterBuffer::Pop(int64_t nowMs)
{
    Output out;
    out.durationTs = packetTs();
    if (!m_playing) {
        if (m_packets.empty() || delayMs(nowMs) < m_targetMs) return out;
        m_playing = true;
        m_underruns = 0;
        m_waited = 0;
        m_stretching = Output::Stretch::None;
        m_excessMs = 0;
        m_next = m_packets.begin()->first;
        m_playTs = m_packets.begin()->second.timestamp;
    }
    const int delay = m_delayMs = delayMs(nowMs);
    if (m_growing && delay >= m_targetMs - kWaitMs) m_growing = false;
    if (m_growing) {
        // A packet came too late: wait now rather than stretch packet by packet.
        ++m_stats.waits;
        out.kind = Output::Kind::Wait;
        out.durationTs = uint32_t(m_config.clockRateHz / 1000 * kWaitMs);
        return out;
    }
    auto it = m_packets.find(m_next);
    if (it != m_packets.end()) {
        out.kind = Output::Kind::Packet;
        out.stretch = stretchFor(delay);
        if (out.stretch == Output::Stretch::Shorten) ++m_stats.shortened;
        if (out.stretch == Output::Stretch::Lengthen) ++m_stats.lengthened;
        out.packet = std::move(it->second);
        m_packets.erase(it);
        m_floor = ++m_next;
        m_playTs = (out.packet.audio ? out.packet.timestamp : m_playTs) + packetTs();
        m_underruns = 0;
        m_waited = 0;
        return out;
    }
    // Missing: while the play position is within the measured spread of the arrivals it may still
    // come in time, so wait for it; beyond the spread it is most likely lost.
    if (delay < m_spreadMs && m_underruns == 0 && m_waited * kWaitMs < m_targetMs) {
        ++m_waited;
        ++m_stats.waits;
        out.kind = Output::Kind::Wait;
        out.durationTs = uint32_t(m_config.clockRateHz / 1000 * kWaitMs);
        return out;
    }
    if (!m_packets.empty()) {
        m_underruns = 0;
    } else if (++m_underruns > kUnderrunsBeforeRebuffer) {
        // Nothing has come for a while: buffer up to the target again before playing on.
        m_playing = false;
        return out;
    }
    // Lost: concealed once, and the play position moves past it.
    m_concealed.push_back(m_next);
    if (m_concealed.size() > kDelayWindow) m_concealed.pop_front();
    m_floor = ++m_next;
    m_playTs += packetTs();
    m_waited = 0;
    out.kind = Output::Kind::Lost;
    ++m_stats.concealed;
    auto following = m_packets.find(m_next);
    if (following != m_packets.end() && following->second.audio) out.next = following->second;
    return out;
}

JitterBuffer::Stats JitterBuffer::GetStats() const
{
    Stats s = m_stats;
    s.targetDelayMs = m_targetMs;
    s.bufferedMs = int(int64_t(bufferedTs()) * 1000 / m_config.clockRateHz);
    s.delayMs = m_delayMs;
    s.packets = m_packets.size();
    return s;
}

} // namespace Media::Jitter
