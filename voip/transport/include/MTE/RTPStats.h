#pragma once
// qv::MTE::RTPStats: the counters of one transport (own, the peer's as its pings report them, and
// the round trip), exported into the bridge pings and the direct probes. Send counters are
// written from the media library's threads and are atomic; the rest runs on the transport loop.
#include "RefObj.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace qv::MTE {

class RTPStats : public RefObj {
public:
    using Ptr = RefObj::Ptr<RTPStats>;

    struct PeerBlock {
        uint32_t sent = 0, sentFail = 0, recv = 0, recvFail = 0, lost = 0;
        bool seen = false;
        uint32_t peerSentBase = 0, ownRecvBase = 0;
    };

    RTPStats(int32_t media, int32_t type);

    const uint32_t id;
    const int32_t media;
    const int32_t type; // 1 bridge, 2 direct
    std::atomic<int32_t> state{0};
    std::atomic<int32_t> activeChannelType{0};
    std::atomic<bool> selected{false};

    std::atomic<uint32_t> rtpSent{0}, rtpSentFail{0}, rtpPing{0};
    std::atomic<uint32_t> rtpRecv{0}, rtpRecvFail{0}, rtpLost{0};
    std::atomic<uint32_t> rtcpSent{0}, rtcpSentFail{0}, rtcpPing{0};
    std::atomic<uint32_t> rtcpRecv{0}, rtcpRecvFail{0}, rtcpLost{0};
    PeerBlock peerRtp, peerRtcp;

    uint32_t rttMin = 0, rttSum = 0, rttAvg = 0, rttMax = 0, rttLast = 0, rttCount = 0;
    uint32_t rttRing[16] = {};

    void addRoundTrip(uint32_t rtt);
    // 28 bytes little-endian: recv, sent fail, sent, recv fail, lost, then u16 rtt min, avg, max,
    // last (RTCP: 8 zero bytes).
    void exportRTP(uint8_t block[28]) const;
    void exportRTCP(uint8_t block[28]) const;
    // Ten u32 (host order): RTP sent, sent fail, recv, recv fail, lost, then the same for RTCP.
    void exportCounters(uint32_t record[10]) const;
    // rtt < 0 (as i32) takes no sample.
    void importPeerCounters(const uint32_t record[10], int32_t rtt);
    // A received bridge ping's block: counts it and derives loss from the peer's sent.
    void onPing(const uint8_t block[28], bool rtcp);
    // Five lines, each ending in CR LF.
    std::string print() const;
};

} // namespace qv::MTE
