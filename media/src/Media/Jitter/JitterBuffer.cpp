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
    m_transits.clear();
    m_targetMs = m_config.minDelayMs;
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
    const auto [low, high] = std::minmax_element(m_transits.begin(), m_transits.end());
    const int packetMs = int(packetTs() * 1000 / uint32_t(m_config.clockRateHz));
    const int wanted = int(std::ceil((*high - *low) / 10.0)) * 10 + 2 * packetMs;
    m_targetMs = std::clamp(wanted, m_config.minDelayMs, m_config.maxDelayMs);
}

int32_t JitterBuffer::bufferedTs() const
{
    if (m_packets.empty()) return 0;
    const uint32_t start = m_playing ? m_playTs : m_packets.begin()->second.timestamp;
    return std::max<int32_t>(0, int32_t(m_highestTs + packetTs() - start));
}

JitterBuffer::Output JitterBuffer::Pop()
{
    Output out;
    out.durationTs = packetTs();
    const int32_t target = int32_t(int64_t(m_targetMs) * m_config.clockRateHz / 1000);
    if (!m_playing) {
        if (m_packets.empty() || bufferedTs() < target) return out;
        m_playing = true;
        m_underruns = 0;
        m_next = m_packets.begin()->first;
        m_playTs = m_packets.begin()->second.timestamp;
    }
    // Too much buffered: drop one packet to come back toward the target.
    if (bufferedTs() > target + 2 * int32_t(packetTs()) && m_packets.count(m_next) && m_packets.count(m_next + 1)) {
        m_packets.erase(m_next++);
        m_floor = m_next;
        m_playTs += packetTs();
        ++m_stats.discarded;
    }
    auto it = m_packets.find(m_next);
    if (it != m_packets.end()) {
        out.kind = Output::Kind::Packet;
        out.packet = std::move(it->second);
        m_packets.erase(it);
        m_floor = ++m_next;
        m_playTs = (out.packet.audio ? out.packet.timestamp : m_playTs) + packetTs();
        m_underruns = 0;
        return out;
    }
    if (!m_packets.empty()) {
        // A later packet is here: this one is lost.
        m_floor = ++m_next;
        m_playTs += packetTs();
    } else if (++m_underruns > kUnderrunsBeforeRebuffer) {
        // Nothing has come for a while: buffer up to the target again before playing on.
        m_playing = false;
        return out;
    }
    // An empty buffer conceals and waits for the packet, which lengthens the delay by one packet.
    out.kind = Output::Kind::Lost;
    ++m_stats.concealed;
    return out;
}

JitterBuffer::Stats JitterBuffer::GetStats() const
{
    Stats s = m_stats;
    s.targetDelayMs = m_targetMs;
    s.bufferedMs = int(int64_t(bufferedTs()) * 1000 / m_config.clockRateHz);
    s.packets = m_packets.size();
    return s;
}

} // namespace Media::Jitter
