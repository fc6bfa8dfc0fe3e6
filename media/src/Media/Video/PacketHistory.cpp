/*
 * Keeps sent packets in a deque in sending order: Put appends, Get copies one out and leaves it
 * for further resends. Both run expire, which drops from the front only and so relies on nowMs not
 * going backwards.
 */
#include "Media/Video/PacketHistory.h"

namespace Media::Video {

void PacketHistory::expire(int64_t nowMs)
{
    while (!m_packets.empty() && (nowMs - m_packets.front().sentMs > m_windowMs || m_packets.size() > kMaxPackets))
        m_packets.pop_front();
}

void PacketHistory::Put(uint16_t sequence, std::vector<uint8_t> packet, int64_t nowMs)
{
    m_packets.push_back({sequence, nowMs, std::move(packet)});
    expire(nowMs);
}

std::optional<std::vector<uint8_t>> PacketHistory::Get(uint16_t sequence, int64_t nowMs)
{
    expire(nowMs);
    if (m_packets.empty()) return std::nullopt;
    // Sequence numbers rise by one per packet: the entry's place follows from the first one's.
    const uint16_t offset = uint16_t(sequence - m_packets.front().sequence);
    // The subtraction wraps: with 65534 in front, 1 gives offset 3. A gap in the numbers shifts
    // the places, hence this check and the scan below.
    if (offset < m_packets.size() && m_packets[offset].sequence == sequence) return m_packets[offset].packet;
    for (const Entry& e : m_packets)
        if (e.sequence == sequence) return e.packet;
    return std::nullopt;
}

} // namespace Media::Video
