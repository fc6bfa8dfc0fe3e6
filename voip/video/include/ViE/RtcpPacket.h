#pragma once
// qv::ViE::RtcpPacket: one packet of an RTCP compound, as read from the bridge or to be written to
// it: subtype or count (5 bits), packet type, length (32-bit words minus one), SSRC (host order),
// the payload of APP (204) and payload-specific feedback (206) packets (the bytes after the SSRC;
// not owned) and the packets written after it. parse reads the SSRC big-endian; write puts it least
// significant byte first, as the bridge reads it, pads the packet to a multiple of 4 bytes (padding
// bit, count in the last byte) and then fills in its length.

#include "Utils/Result.h"
#include "ViE/Error.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::ViE {

class RtcpPacket {
public:
    static constexpr uint8_t kReceiverReport = 201;
    static constexpr uint8_t kApp = 204;
    static constexpr uint8_t kPayloadFeedback = 206;

    // The header at data with left bytes of the compound left: Error::RtcpTooShort,
    // Error::RtcpBadVersion (its message names the version) or Error::RtcpBadBlockSize.
    static Utils::Result<RtcpPacket, Error> parse(const uint8_t* data, size_t left);

    // Appends the packet and then its sub-packets to out, which may hold at most capacity bytes;
    // a packet that does not fit is Error::RtcpNoSpace (its message names the sizes) and leaves
    // out as it was before that packet.
    Utils::Result<void, Error> write(std::vector<uint8_t>& out, size_t capacity) const;

    // The bytes of the packet on the wire, padding included.
    size_t size() const { return size_t(4) * length + 4; }

    uint8_t count = 0;
    uint8_t type = 0;
    uint16_t length = 0;
    uint32_t ssrc = 0;
    const uint8_t* payload = nullptr;
    size_t payloadSize = 0;
    std::vector<RtcpPacket> subPackets;
};

} // namespace qv::ViE
