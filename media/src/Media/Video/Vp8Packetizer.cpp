#include "Media/Video/Vp8Packetizer.h"

namespace Media::Video {

std::vector<std::vector<uint8_t>> Vp8Packetizer::Packetize(const uint8_t* frame, size_t size,
                                                           const Vp8Descriptor& descriptor, size_t maxPayloadSize)
{
    std::vector<std::vector<uint8_t>> packets;
    const size_t header = descriptor.size();
    if (frame == nullptr || size == 0 || maxPayloadSize <= header) return packets;
    const size_t room = maxPayloadSize - header;
    const size_t count = (size + room - 1) / room;
    const size_t base = size / count, extra = size % count; // the first `extra` packets take one more byte
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
        Vp8Descriptor d = descriptor;
        d.startOfPartition = i == 0;
        d.partitionId = 0;
        const size_t n = base + (i < extra ? 1 : 0);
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
