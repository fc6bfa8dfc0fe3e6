#pragma once
// qv::MTE::RTPHeader: reader and writer of the RTP fixed header and its CSRC list. Padding and
// extension bits are not interpreted: an extension is part of the payload.
#include "MTE/Error.h"
#include "Utils/Result.h"

#include <cstdint>
#include <vector>

namespace qv::MTE {

struct RTPHeader {
    int32_t payloadType = 0;    // 7 bits when parsed; serialize writes the low 8 bits as held
    int32_t sequenceNumber = 0; // 16 bits
    uint32_t timestamp = 0;
    uint32_t ssrc = 0;
    std::vector<uint32_t> csrcs; // at most 15
    const uint8_t* payload = nullptr;
    uint32_t payloadSize = 0;

    // Fails HeaderTooShort, BadVersion or CsrcPastEnd.
    Utils::Result<void, Error> parse(const uint8_t* data, uint32_t size);
    // The bytes written; fails BufferTooSmall (and TooManyCsrcs beyond 15).
    Utils::Result<uint32_t, Error> serialize(uint8_t* buffer, uint32_t size) const;
};

} // namespace qv::MTE
