#pragma once
// Media::RTP::TelephoneEvent: the payload of an RFC 4733 named telephone event (4 bytes).

#include "Media/RTP/ParseError.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::RTP {

struct TelephoneEvent {
    uint8_t event = 0; // 0-9 digits, 10 star, 11 hash, 12-15 A-D, 16 flash
    bool end = false;
    uint8_t volume = 10;   // -dBm0, 0..63
    uint16_t duration = 0; // in RTP timestamp units since the event's timestamp

    [[nodiscard]] static ParseError parse(const uint8_t* data, size_t size, TelephoneEvent& out);
    [[nodiscard]] std::vector<uint8_t> serialize() const;
};

} // namespace Media::RTP
