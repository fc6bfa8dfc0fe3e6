#pragma once
// Media::RTP::RtpPacket: one RTP packet (RFC 3550 section 5.1) with CSRCs, one header extension and
// padding. parse() copies what it keeps out of the buffer; serialize() writes the wire form.

#include "Media/RTP/ParseError.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::RTP {

struct RtpPacket {
    bool marker = false;
    uint8_t payloadType = 0;
    uint16_t sequenceNumber = 0;
    uint32_t timestamp = 0;
    uint32_t ssrc = 0;
    std::vector<uint32_t> csrcs; // at most 15
    bool hasExtension = false;
    uint16_t extensionProfile = 0;
    std::vector<uint8_t> extension; // a multiple of 4 bytes
    std::vector<uint8_t> payload;
    uint8_t paddingSize = 0; // bytes of padding on the wire, including the count byte

    [[nodiscard]] static ParseError parse(const uint8_t* data, size_t size, RtpPacket& out);
    [[nodiscard]] std::vector<uint8_t> serialize() const;
};

// True when the first two bytes look like RTCP (RFC 5761 section 4: packet types 192..223).
[[nodiscard]] bool isRtcp(const uint8_t* data, size_t size);

} // namespace Media::RTP
