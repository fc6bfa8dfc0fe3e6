#pragma once
// Media::Video::Vp9Packetizer: splits one encoded VP9 frame (a superframe counts as one) into RTP
// payloads of at most maxPayloadSize bytes (descriptor included), sizes balanced, B on the first,
// E on the last; a key frame's scalability structure only on the first.

#include "Media/Video/Vp9Descriptor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::Video {

class Vp9Packetizer {
public:
    // Empty when the frame is empty or maxPayloadSize leaves no room after the descriptor.
    [[nodiscard]] static std::vector<std::vector<uint8_t>> Packetize(const uint8_t* frame, size_t size,
                                                                     const Vp9Descriptor& descriptor,
                                                                     size_t maxPayloadSize);
};

} // namespace Media::Video
