#pragma once
// Media::RTP::RtcpPacket: an RFC 3550 compound RTCP packet as this layer reads and writes it: one
// SR or RR first (more report packets add their blocks), SDES CNAME items and BYE. Other packet types
// are skipped when their length is sound. serialize() writes SR or RR, SDES when a CNAME is set, BYE.

#include "Media/RTP/ParseError.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Media::RTP {

struct ReportBlock {
    uint32_t ssrc = 0;          // the source this block reports on
    uint8_t fractionLost = 0;   // of 256, since the last report
    int32_t cumulativeLost = 0; // 24-bit signed on the wire
    uint32_t extendedHighestSequence = 0;
    uint32_t jitter = 0;                     // in RTP timestamp units
    uint32_t lastSenderReport = 0;           // middle 32 bits of the last SR's NTP time
    uint32_t delaySinceLastSenderReport = 0; // in 1/65536 s

    // The round trip this block gives, at `nowCompactNtp` (middle 32 bits of the NTP time now):
    // none without an SR to refer to, or when the clocks make it negative.
    std::optional<int64_t> roundTripMs(uint32_t nowCompactNtp) const
    {
        if (lastSenderReport == 0) return std::nullopt;
        const uint32_t rtt = nowCompactNtp - lastSenderReport - delaySinceLastSenderReport;
        if (rtt >= (1u << 31)) return std::nullopt;
        return int64_t(rtt) * 1000 / 65536;
    }
};

struct SenderInfo {
    uint64_t ntpTimestamp = 0;
    uint32_t rtpTimestamp = 0;
    uint32_t packetCount = 0;
    uint32_t octetCount = 0;
};

// One packet of a compound as the walk finds it: its header fields and its body less padding.
struct RtcpHeader {
    uint8_t count = 0; // the five bits after P: report count or feedback format
    uint8_t type = 0;
    const uint8_t* body = nullptr;
    size_t bodySize = 0;
};

// The packet of the compound at pos, with its version, length and padding checked; pos moves past
// it. The type is the caller's to check.
[[nodiscard]] ParseError nextRtcpPacket(const uint8_t* data, size_t size, size_t& pos, RtcpHeader& out);

struct RtcpPacket {
    uint32_t senderSsrc = 0;
    std::optional<SenderInfo> senderInfo;  // present for an SR
    std::vector<ReportBlock> reportBlocks; // at most 31 are written
    std::string cname;                     // the sender's CNAME; empty: no SDES written
    std::vector<uint32_t> byeSsrcs;        // BYE written when not empty

    [[nodiscard]] static ParseError parse(const uint8_t* data, size_t size, RtcpPacket& out);
    [[nodiscard]] std::vector<uint8_t> serialize() const;
};

} // namespace Media::RTP
