/*
 * Collects packets in a map ordered by unwrapped sequence number and cuts whole frames out of it.
 * The caller first passes the 16-bit number through Unwrap and gives the result to Insert, which
 * parses the payload, stores the packet, trims the store and lets assemble search outwards from
 * the new packet. A search that meets a gap leaves the packets stored, and a later arrival tries
 * again. H.264 needs extra evidence of where a frame starts, so the last sequence numbers of
 * finished frames are remembered for it.
 */
#include "Media/Video/FrameAssembler.h"

#include "Media/Video/H264Payload.h"
#include "Media/Video/Vp8Descriptor.h"
#include "Media/Video/Vp9Descriptor.h"

namespace Media::Video {

int64_t FrameAssembler::Unwrap(uint16_t sequence)
{
    if (!m_lastUnwrapped) {
        m_lastUnwrapped = sequence;
        return sequence;
    }
    // The difference is taken modulo 65536 and read as signed, so the shorter way round wins.
    // After 65535, sequence 2 gives delta 3 and the value 65538; a late 65534 after that gives
    // delta -4 and 65534.
    const int16_t delta = int16_t(uint16_t(sequence - uint16_t(*m_lastUnwrapped)));
    const int64_t value = *m_lastUnwrapped + delta;
    // Only a newer packet moves the reference; a late one must not pull it back.
    if (value > *m_lastUnwrapped) m_lastUnwrapped = value;
    return value;
}

bool FrameAssembler::parse(const uint8_t* payload, size_t size, Packet& p) const
{
    if (m_codec == VideoCodecType::kH264) {
        H264Payload parsed;
        if (!parseH264Payload(payload, size, parsed)) return false;
        p.frameStart = parsed.frameStart;
        p.keyFrame = parsed.keyFrame;
        p.slice = parsed.slice;
        p.bytes = std::move(parsed.bytes);
        return true;
    }
    if (m_codec == VideoCodecType::kVP9) {
        Vp9Payload parsed;
        if (!parseVp9Payload(payload, size, parsed)) return false;
        // A key frame is one that starts without prediction from an earlier picture.
        p.frameStart = parsed.descriptor.beginOfFrame;
        p.keyFrame = parsed.descriptor.beginOfFrame && !parsed.descriptor.interPicture;
        p.width = parsed.descriptor.width;
        p.height = parsed.descriptor.height;
        p.pictureId = parsed.descriptor.pictureId;
        p.longPictureId = parsed.descriptor.longPictureId;
        p.bytes.assign(parsed.data, parsed.data + parsed.size);
        return true;
    }
    Vp8Payload parsed;
    if (!parseVp8Payload(payload, size, parsed)) return false;
    p.frameStart = parsed.frameStart;
    p.keyFrame = parsed.keyFrame;
    p.width = parsed.width;
    p.height = parsed.height;
    p.pictureId = parsed.descriptor.pictureId;
    p.longPictureId = parsed.descriptor.longPictureId;
    p.bytes.assign(parsed.data, parsed.data + parsed.size);
    return true;
}

bool FrameAssembler::Insert(int64_t sequence, uint32_t timestamp, bool marker, const uint8_t* payload, size_t size,
                            std::vector<AssembledFrame>& out)
{
    Packet packet;
    if (!parse(payload, size, packet)) return false;
    if (m_packets.count(sequence)) return true;                                             // a duplicate
    // With 5000 as the newest unwrapped number, packets below 2952 are ignored.
    if (m_lastUnwrapped && sequence < *m_lastUnwrapped - int64_t(kMaxPackets)) return true; // far too late
    Packet& p = m_packets[sequence];
    p = std::move(packet);
    p.timestamp = timestamp;
    p.marker = marker;
    // Drop what lies too far behind the newest packet.
    while (!m_packets.empty() && (m_packets.size() > kMaxPackets ||
                                  m_packets.begin()->first < m_packets.rbegin()->first - int64_t(kMaxPackets)))
        m_packets.erase(m_packets.begin());
    while (!m_frameEnds.empty() && *m_frameEnds.begin() < sequence - int64_t(kMaxPackets))
        m_frameEnds.erase(m_frameEnds.begin());
    // The trimming above may have removed this very packet if it was the oldest, so it is looked
    // up again instead of using p.
    auto it = m_packets.find(sequence);
    if (it == m_packets.end()) return true;
    const auto after = std::next(it);
    // Worked out before assemble, which may erase the packet and its neighbours. A packet ends its
    // frame by its marker, or because the directly following number has another timestamp.
    const bool ends = it->second.marker || (after != m_packets.end() && after->first == sequence + 1 &&
                                            after->second.timestamp != timestamp);
    assemble(it, out);
    // In H.264 the packet may end the frame before one that waited for its start to be known.
    if (m_codec == VideoCodecType::kH264 && ends) {
        // For example, 11 and 12 form a frame that waited because 10 was missing. Once 10 arrives
        // and ends its own frame, 11 is known to be a start and its frame can go out too.
        const auto waiting = m_packets.find(sequence + 1);
        if (waiting != m_packets.end()) assemble(waiting, out);
    }
    return true;
}

// The first packet must look like a start, and the first slice met must be marked First. Packets
// with no slice are passed over; reaching last without any slice gives false.
bool FrameAssembler::beginsPicture(Packets::const_iterator first, Packets::const_iterator last)
{
    if (!first->second.frameStart) return false;
    for (auto at = first;; ++at) {
        if (at->second.slice != H264Payload::Slice::None) return at->second.slice == H264Payload::Slice::First;
        if (at == last) return false;
    }
}

void FrameAssembler::assemble(Packets::iterator it, std::vector<AssembledFrame>& out)
{
    const uint32_t timestamp = it->second.timestamp;
    const bool h264 = m_codec == VideoCodecType::kH264;
    // Back to the frame's first packet, through consecutive packets of the same timestamp.
    auto first = it;
    bool bounded = true; // the packet before the first one is known to end the previous frame
    for (;;) {
        const auto prev = first == m_packets.begin() ? m_packets.end() : std::prev(first);
        const bool adjacent = prev != m_packets.end() && prev->first == first->first - 1;
        const bool joined = adjacent && prev->second.timestamp == timestamp;
        if (h264) {
            if (joined && !prev->second.marker) {
                first = prev;
                continue;
            }
            // Either the packet just before is stored and has a marker or another timestamp, or it
            // has left the store as the end of a finished frame. Both prove that nothing of this
            // frame is missing in front.
            bounded = adjacent || m_frameEnds.count(first->first - 1);
            break;
        }
        if (first->second.frameStart) break;
        // The start has not been found and the chain is broken by a gap or another timestamp, so
        // the frame has to wait.
        if (!joined) return;
        first = prev;
    }
    // On to its marker.
    auto last = it;
    while (!last->second.marker) {
        auto next = std::next(last);
        if (next == m_packets.end() || next->first != last->first + 1 || next->second.timestamp != timestamp)
            return;
        // H.264 is exempt because several packets of one of its frames can look like a start.
        if (next->second.frameStart && !h264) return; // a new frame before this one's marker
        last = next;
    }
    if (h264 && !bounded && !beginsPicture(first, last)) return;
    AssembledFrame frame;
    frame.rtpTimestamp = timestamp;
    frame.pictureId = first->second.pictureId;
    frame.longPictureId = first->second.longPictureId;
    frame.width = first->second.width;
    frame.height = first->second.height;
    frame.firstSequence = first->first;
    frame.lastSequence = last->first;
    for (auto at = first;; ++at) {
        frame.data.insert(frame.data.end(), at->second.bytes.begin(), at->second.bytes.end());
        frame.keyFrame |= at->second.keyFrame;
        if (at == last) break;
    }
    // The range excludes its end, hence the step past last. The iterators from first to last, and
    // it among them, are invalid from here on.
    m_packets.erase(first, std::next(last));
    // The erased packet can no longer be found as a neighbour, so its number is kept to prove
    // where the next frame starts.
    if (h264) m_frameEnds.insert(frame.lastSequence);
    out.push_back(std::move(frame));
}

} // namespace Media::Video
