#pragma once
// A receiver report on one SSRC with the given fraction lost (of 256): what a peer's receiver
// sends back, for the tests of loss-driven FEC.

#include "Media/RTP/RtcpPacket.h"

#include <cstdint>
#include <vector>

namespace MediaTest {

inline std::vector<uint8_t> lossReport(uint32_t ssrc, uint8_t fractionLost, uint32_t senderSsrc = 0x22)
{
    Media::RTP::RtcpPacket rr;
    rr.senderSsrc = senderSsrc;
    Media::RTP::ReportBlock block;
    block.ssrc = ssrc;
    block.fractionLost = fractionLost;
    rr.reportBlocks.push_back(block);
    return rr.serialize();
}

} // namespace MediaTest
