#pragma once
// Media::Video::Vp8Descriptor: the VP8 payload descriptor of RFC 7741 section 4.2, and the payload
// of one RTP packet split into descriptor and VP8 bytes. A frame's header (key frame or not, its
// size) is read only in the packet that starts partition 0 (S = 1, PID = 0); any other packet is a
// continuation, kept however short it is. Only an empty payload or a descriptor that runs past the
// end is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Media::Video {

struct Vp8Descriptor {
    bool nonReference = false;         // N
    bool startOfPartition = false;     // S
    uint8_t partitionId = 0;           // PID, 0..7
    std::optional<uint16_t> pictureId; // 7 or 15 bits
    bool longPictureId = true;         // written as 15 bits (M = 1)
    std::optional<uint8_t> tl0PicIdx;
    std::optional<uint8_t> temporalId; // 0..3
    bool layerSync = false;            // Y, with a temporal id
    std::optional<uint8_t> keyIdx;     // 0..31

    [[nodiscard]] size_t size() const;
    void write(std::vector<uint8_t>& out) const;
};

struct Vp8Payload {
    Vp8Descriptor descriptor;
    const uint8_t* data = nullptr; // the VP8 bytes, inside the buffer parsed
    size_t size = 0;
    bool frameStart = false; // S = 1 and PID = 0
    bool keyFrame = false;   // only at a frame start: the P bit of the frame tag is 0
    int width = 0;           // of a key frame whose header is in this packet
    int height = 0;
};

// False when the descriptor runs past the end, the payload after it is empty, or a key frame's
// header in this packet lacks the start code.
[[nodiscard]] bool parseVp8Payload(const uint8_t* data, size_t size, Vp8Payload& out);

} // namespace Media::Video
