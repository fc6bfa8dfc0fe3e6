#pragma once
// Media::Video::H264Payload: H.264 over RTP in packetization mode 1 (RFC 6184): single NAL unit
// packets, STAP-A (type 24) and FU-A (type 28). The reader turns one RTP payload into Annex B bytes
// (a start code before each NAL unit it begins), so the payloads of one access unit, in sequence
// order, make the access unit. A packet starts an access unit when it carries an access unit
// delimiter, SEI, SPS or PPS, or begins a slice whose first macroblock is 0; it holds a key frame's
// start when it carries an SPS or an IDR slice start. Since parameter sets may come again before
// every slice of one access unit, `slice` says what its first slice data is: the picture's first
// slice (first macroblock 0), or a later slice or a fragment's continuation. Refused: an empty payload, NAL type 0, the
// types of other modes (STAP-B, MTAP, FU-B) and 30-31, an aggregate whose sizes run past its end
// or that is empty, and an FU-A without fragment bytes or marked both start and end.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::Video {

struct H264Payload {
    enum class Slice { None, First, Other };
    std::vector<uint8_t> bytes; // Annex B
    bool frameStart = false;
    bool keyFrame = false;
    Slice slice = Slice::None; // the first slice data the payload carries
};

[[nodiscard]] bool parseH264Payload(const uint8_t* data, size_t size, H264Payload& out);

class H264Packetizer {
public:
    // The payloads of one Annex B access unit: NAL units that fit go alone or, several together,
    // in a STAP-A; a larger one in balanced FU-A fragments. Empty when there is no NAL unit or
    // maxPayloadSize cannot hold an FU-A fragment.
    [[nodiscard]] static std::vector<std::vector<uint8_t>> Packetize(const uint8_t* accessUnit, size_t size,
                                                                     size_t maxPayloadSize);
};

} // namespace Media::Video
