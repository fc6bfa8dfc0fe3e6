#pragma once
// What the bridge tests' clients share: the SRTP suite they protect with, loopback endpoints and
// their packets.
#include "MTE/RTPHeader.h"
#include "MediaEncryption.h"

#include <boost/asio/ip/udp.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace MediaBridgeTest {

inline constexpr auto kSuite = qv::CS_AES_CM_128_HMAC_SHA1_80;

inline boost::asio::ip::udp::endpoint loopback(uint16_t port)
{
    return boost::asio::ip::udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port);
}

// A PCMU packet of 160 samples from ssrc, in the clear.
inline std::vector<uint8_t> clearRtp(uint32_t ssrc, uint16_t seq)
{
    std::vector<uint8_t> clear(12 + 160, 0xFF);
    qv::MTE::RTPHeader h;
    h.sequenceNumber = seq;
    h.timestamp = seq * 160u;
    h.ssrc = ssrc;
    EXPECT_TRUE(h.serialize(clear.data(), 12));
    return clear;
}

// clear protected as SRTP, or SRTCP when rtcp.
inline std::vector<uint8_t> protect(qv::MediaEncryption& srtp, const std::vector<uint8_t>& clear, bool rtcp)
{
    std::vector<uint8_t> wire(clear.size() + qv::MediaEncryption::kTrailerRoom);
    uint32_t size = 0;
    EXPECT_TRUE(srtp.encrypt(clear.data(), uint32_t(clear.size()), wire.data(), uint32_t(wire.size()), size, rtcp));
    wire.resize(size);
    return wire;
}

} // namespace MediaBridgeTest
