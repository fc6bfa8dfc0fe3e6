/*
 * Cuts an encoded frame into consecutive chunks, each behind its own copy of the caller's
 * descriptor. The begin and end flags and the picture size are set by position, whatever the
 * caller put in the flags.
 */
#include "Media/Video/Vp9Packetizer.h"

#include "Media/Video/PayloadSplit.h"

namespace Media::Video {

std::vector<std::vector<uint8_t>> Vp9Packetizer::Packetize(const uint8_t* frame, size_t size,
                                                           const Vp9Descriptor& descriptor, size_t maxPayloadSize)
{
    std::vector<std::vector<uint8_t>> packets;
    // Using the largest header for the split keeps the later, shorter packets within the limit
    // too.
    const size_t header = descriptor.size(); // the first packet's, the largest
    if (frame == nullptr || maxPayloadSize <= header) return packets;
    const std::vector<size_t> sizes = splitPayload(size, maxPayloadSize - header);
    size_t pos = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        Vp9Descriptor d = descriptor;
        d.beginOfFrame = i == 0;
        // A frame that fits one packet gets both flags.
        d.endOfFrame = i + 1 == sizes.size();
        // A zero size makes write leave out the scalability structure, saving five bytes.
        if (i > 0) d.width = d.height = 0;
        std::vector<uint8_t> payload;
        payload.reserve(header + sizes[i]);
        d.write(payload);
        payload.insert(payload.end(), frame + pos, frame + pos + sizes[i]);
        pos += sizes[i];
        packets.push_back(std::move(payload));
    }
    return packets;
}

} // namespace Media::Video
