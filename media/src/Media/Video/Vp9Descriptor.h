#pragma once
// Media::Video::Vp9Descriptor: the VP9 payload descriptor (RFC 9628 section 4.2) as we write and
// read it: non-flexible mode, one spatial layer, a picture id (written as 15 bits, read as 7 or 15),
// B and E marking the packets that begin and end a frame, and on a key frame's first packet the
// scalability structure with the picture size. Layer indices (with TL0PICIDX) are read; we write
// none. A descriptor that runs past the end, an empty payload, flexible mode and a spatial layer
// above the first (which we do not take) are refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Media::Video {

struct Vp9Descriptor {
    std::optional<uint16_t> pictureId; // I; written as 15 bits
    bool longPictureId = true;         // read as 15 bits (M = 1)
    std::optional<uint8_t> temporalId; // L: TID, with tl0PicIdx
    std::optional<uint8_t> tl0PicIdx;
    bool interPicture = false;         // P: predicted from an earlier picture
    bool beginOfFrame = false;         // B
    bool endOfFrame = false;           // E
    int width = 0;                     // V: a scalability structure with this size, when not 0
    int height = 0;

    [[nodiscard]] size_t size() const;
    void write(std::vector<uint8_t>& out) const;
};

struct Vp9Payload {
    Vp9Descriptor descriptor;
    const uint8_t* data = nullptr; // the VP9 bytes, inside the buffer parsed
    size_t size = 0;
};

[[nodiscard]] bool parseVp9Payload(const uint8_t* data, size_t size, Vp9Payload& out);

} // namespace Media::Video
