#pragma once
// Media::Video::Vp8Packetizer: splits one encoded VP8 frame into RTP payloads of at most
// maxPayloadSize bytes each (descriptor included), sizes balanced, the first with S = 1. The whole
// frame is partition 0 (libvpx writes it as one buffer).

#include "Media/Video/Vp8Descriptor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::Video {

class Vp8Packetizer {
public:
    // Empty when the frame is empty or maxPayloadSize leaves no room after the descriptor.
    [[nodiscard]] static std::vector<std::vector<uint8_t>> Packetize(const uint8_t* frame, size_t size,
                                                                     const Vp8Descriptor& descriptor,
                                                                     size_t maxPayloadSize);
};

} // namespace Media::Video
