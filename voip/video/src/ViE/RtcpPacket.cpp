#include "ViE/RtcpPacket.h"

#include <cstdio>
#include <string>

namespace qv::ViE {

namespace {

uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

} // namespace

Utils::Result<RtcpPacket, Error> RtcpPacket::parse(const uint8_t* p, size_t left)
{
    if (left < 8) return Utils::Failure(Error::RtcpTooShort);
    const int version = p[0] >> 6;
    if (version != 2)
        return Utils::Failure(Error::RtcpBadVersion,
                              std::string(toString(Error::RtcpBadVersion)) + "(" + std::to_string(version) + ")");
    RtcpPacket packet;
    packet.count = uint8_t(p[0] & 0x1f);
    packet.type = p[1];
    packet.length = uint16_t((p[2] << 8) | p[3]);
    packet.ssrc = be32(p + 4);
    if (left < packet.size()) return Utils::Failure(Error::RtcpBadBlockSize);
    // A length of 0 leaves no room for a payload after the SSRC.
    if ((packet.type == kApp || packet.type == kPayloadFeedback) && packet.length >= 1) {
        packet.payload = p + 8;
        packet.payloadSize = size_t(4) * packet.length - 4;
    }
    return packet;
}

Utils::Result<void, Error> RtcpPacket::write(std::vector<uint8_t>& out, size_t capacity) const
{
    const size_t unpadded = 8 + payloadSize;
    const size_t padding = (4 - unpadded % 4) % 4;
    const size_t requested = unpadded + padding;
    const size_t used = out.size();
    if (used > capacity || requested > capacity - used || requested / 4 - 1 > 0xFFFF) {
        char text[128];
        std::snprintf(text, sizeof text, "No space for RTCP entry (requested: %u bytes, have: %u, used: %u)",
                      unsigned(requested), unsigned(capacity), unsigned(used));
        return Utils::Failure(Error::RtcpNoSpace, text);
    }
    const uint16_t words = uint16_t(requested / 4 - 1);
    out.push_back(uint8_t(0x80 | (padding ? 0x20 : 0) | (count & 0x1f)));
    out.push_back(type);
    out.push_back(uint8_t(words >> 8));
    out.push_back(uint8_t(words));
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(ssrc >> (8 * i)));
    if (payloadSize) out.insert(out.end(), payload, payload + payloadSize);
    if (padding) {
        out.insert(out.end(), padding - 1, 0);
        out.push_back(uint8_t(padding));
    }
    for (const RtcpPacket& next : subPackets)
        if (auto written = next.write(out, capacity); !written) return written;
    return {};
}

} // namespace qv::ViE
