/*
 * Keeps one receiver's sequence numbers continuous under each SSRC when the source behind it
 * changes, by storing a shift for that SSRC that is added on sending and subtracted again when
 * feedback is mapped back to the sender.
 */
#include "OutboundStreams.h"

namespace DevService::Media {

std::optional<uint16_t> OutboundStreams::sequenceFor(uint32_t ssrc, const Source& source, uint16_t sequence,
                                                     bool takeOver)
{
    auto it = m_streams.find(ssrc);
    if (it == m_streams.end()) {
        if (m_streams.size() >= kMaxStreams) return std::nullopt;
        m_streams.emplace(ssrc, Stream{source, 0, sequence});
        return sequence;
    }
    Stream& stream = it->second;
    if (stream.vacant || !(stream.source == source)) {
        if (!takeOver && !stream.vacant) return std::nullopt;
        stream.source = source;
        stream.vacant = false;
        // With highest 500 and a new source starting at 20, the shift is 481 and the packet goes
        // out as 501.
        stream.shift = static_cast<uint16_t>(stream.highest + 1 - sequence);
    }
    const auto sent = static_cast<uint16_t>(sequence + stream.shift);
    // The signed difference survives the wrap: 0 after 65535 counts as newer, while a late packet
    // leaves highest alone.
    if (static_cast<int16_t>(sent - stream.highest) > 0) stream.highest = sent;
    return sent;
}

void OutboundStreams::release(uint32_t sender)
{
    for (auto& [ssrc, stream] : m_streams)
        if (stream.source.sender == sender) stream.vacant = true;
}

uint16_t OutboundStreams::sourceSequence(uint32_t ssrc, uint16_t sent) const
{
    auto it = m_streams.find(ssrc);
    return it == m_streams.end() ? sent : static_cast<uint16_t>(sent - it->second.shift);
}

} // namespace DevService::Media
