#pragma once
// Media::Video::FrameAssembler: puts the VP8 (VP9, H.264) packets of one SSRC back together into frames.
// A frame is complete when every sequence number from its start (VP8: S = 1, PID = 0; VP9: B; H.264:
// an access unit's first NAL unit) to its marker packet of the same timestamp is there. In H.264 many
// packets of one access unit look like a start (SPS, PPS, SEI each begin one): a packet that follows
// one of the same timestamp without a marker belongs to that one's frame. A frame is a key frame when
// any of its packets says so. Packets may come in any order and twice. Packets far behind the
// newest are dropped, and so is the store when it grows past its bound. Not thread-safe.

#include "Media/Video/H264Payload.h"
#include "Media/Video/VideoCodecType.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Media::Video {

struct AssembledFrame {
    uint32_t rtpTimestamp = 0;
    std::optional<uint16_t> pictureId;
    bool longPictureId = true; // 15 bits (M = 1), else 7
    bool keyFrame = false;
    int width = 0; // of a key frame
    int height = 0;
    int64_t firstSequence = 0; // unwrapped
    int64_t lastSequence = 0;
    std::vector<uint8_t> data;
};

class FrameAssembler {
public:
    static constexpr size_t kMaxPackets = 2048;

    explicit FrameAssembler(VideoCodecType codec = VideoCodecType::kVP8) : m_codec(codec) {}

    // Returns the unwrapped sequence number of the packet.
    int64_t Unwrap(uint16_t sequence);
    // Adds one packet (payload is the RTP payload; a bad descriptor is refused: false). Frames it
    // completes are appended to out.
    bool Insert(int64_t sequence, uint32_t timestamp, bool marker, const uint8_t* payload, size_t size,
                std::vector<AssembledFrame>& out);
    size_t size() const { return m_packets.size(); }

private:
    struct Packet {
        uint32_t timestamp;
        bool marker;
        // What the descriptor says of the frame; a frame's own values are its first packet's.
        bool frameStart = false;
        bool keyFrame = false;
        int width = 0;
        int height = 0;
        std::optional<uint16_t> pictureId;
        bool longPictureId = true;
        H264Payload::Slice slice = H264Payload::Slice::None;
        std::vector<uint8_t> bytes; // the codec's bytes
    };
    using Packets = std::map<int64_t, Packet>;
    // False for a payload the codec's descriptor reader refuses.
    bool parse(const uint8_t* payload, size_t size, Packet& packet) const;
    // Appends the frame the packet belongs to when it is whole, and takes its packets out.
    void assemble(Packets::iterator it, std::vector<AssembledFrame>& out);
    // Where the packet before first is missing: whether first..last begins an H.264 picture.
    static bool beginsPicture(Packets::const_iterator first, Packets::const_iterator last);

    VideoCodecType m_codec;

    Packets m_packets;
    std::set<int64_t> m_frameEnds; // last packets of the frames given out (H.264)
    std::optional<int64_t> m_lastUnwrapped;
};

} // namespace Media::Video
