#pragma once
// Media::Jitter::JitterPacket: one received RTP packet as the jitter buffer holds it. A packet that
// is not audio (telephone event, comfort noise) keeps its place in the sequence and plays as silence.

#include <cstdint>
#include <vector>

namespace Media::Jitter {

struct JitterPacket {
    uint32_t ssrc = 0;
    uint16_t sequenceNumber = 0;
    uint32_t timestamp = 0;
    uint8_t payloadType = 0;
    bool audio = true;
    std::vector<uint8_t> payload;
};

} // namespace Media::Jitter
