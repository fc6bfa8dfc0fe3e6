/*
 * Cuts an encoded frame into consecutive chunks and puts a copy of the caller's descriptor before
 * each one, so the packets of a frame carry the same picture id and layer fields.
 */
#include "Media/Video/Vp8Packetizer.h"

#include "Media/Video/PayloadSplit.h"

namespace Media::Video {

std::vector<std::vector<uint8_t>> Vp8Packetizer::Packetize(const uint8_t* frame, size_t size,
                                                           const Vp8Descriptor& descriptor, size_t maxPayloadSize)
{
    std::vector<std::vector<uint8_t>> packets;
    const size_t header = descriptor.size();
    // Also keeps maxPayloadSize - header below from wrapping around, as both are unsigned.
    if (frame == nullptr || size == 0 || maxPayloadSize <= header) return packets;
    size_t pos = 0;
    bool first = true;
    for (const size_t n : splitPayload(size, maxPayloadSize - header)) {
        Vp8Descriptor d = descriptor;
        // Only flag bits in the first byte change here, so header stays the right length for each
        // packet.
        d.startOfPartition = first;
        d.partitionId = 0;
        first = false;
        std::vector<uint8_t> payload;
        payload.reserve(header + n);
        d.write(payload);
        payload.insert(payload.end(), frame + pos, frame + pos + n);
        pos += n;
        packets.push_back(std::move(payload));
    }
    return packets;
}

} // namespace Media::Video
