/*
 * Counts RTP and RTCP traffic, averages round trips and keeps the figures last reported by the
 * peer. The counters leave either as a 28-byte little-endian block, which onPing reads at the
 * other end to work out loss, or as ten words, which importPeerCounters reads. The traffic
 * counters are atomic, but the round-trip figures and peer blocks are plain values, so their
 * updates and readers must not run at the same time.
 */
#include "MTE/RTPStats.h"

#include "MTE/Wire.h"

#include <cstdio>
#include <ctime>

namespace qv::MTE {

namespace {

// Ids start from the clock in seconds, so two runs normally begin with different ids.
std::atomic<uint32_t> g_statsCounter{static_cast<uint32_t>(std::time(nullptr))};


} // namespace

RTPStats::RTPStats(int32_t media, int32_t type) : id(g_statsCounter.fetch_add(1) + 1), media(media), type(type) {}

// The average covers the last 16 samples, while minimum and maximum cover all of them. For the
// 17th sample rttCount is 16, so slot 0 is used: the first sample leaves the sum and the new one
// takes its place.
void RTPStats::addRoundTrip(uint32_t rtt)
{
    uint32_t n = rttCount + 1;
    rttSum += rtt;
    if (n > 16) {
        // The old sample must be subtracted before its slot is overwritten below.
        rttSum -= rttRing[rttCount % 16];
        rttAvg = rttSum / 16;
    } else {
        rttAvg = rttSum / n;
    }
    rttRing[rttCount % 16] = rtt;
    if (rttCount == 0) {
        rttMin = rttMax = rtt;
    } else {
        if (rtt < rttMin) rttMin = rtt;
        if (rtt > rttMax) rttMax = rtt;
    }
    rttCount = n;
    rttLast = rtt;
}

// onPing reads the five counters at these same offsets, so the layout must stay equal at both
// ends.
void RTPStats::exportRTP(uint8_t block[28]) const
{
    putLE32(block, rtpRecv);
    putLE32(block + 4, rtpSentFail);
    putLE32(block + 8, rtpSent);
    putLE32(block + 12, rtpRecvFail);
    putLE32(block + 16, rtpLost);
    putLE16(block + 20, rttMin);
    putLE16(block + 22, rttAvg);
    putLE16(block + 24, rttMax);
    putLE16(block + 26, rttLast);
}

void RTPStats::exportRTCP(uint8_t block[28]) const
{
    putLE32(block, rtcpRecv);
    putLE32(block + 4, rtcpSentFail);
    putLE32(block + 8, rtcpSent);
    putLE32(block + 12, rtcpRecvFail);
    putLE32(block + 16, rtcpLost);
    // Round trips travel in the RTP block alone; zeroing the tail here leaves no byte of the block
    // unset.
    for (int i = 20; i < 28; ++i) block[i] = 0;
}

// The order differs from the 28-byte blocks, with sent ahead of recv, and has to match
// importPeerCounters.
void RTPStats::exportCounters(uint32_t r[10]) const
{
    r[0] = rtpSent;
    r[1] = rtpSentFail;
    r[2] = rtpRecv;
    r[3] = rtpRecvFail;
    r[4] = rtpLost;
    r[5] = rtcpSent;
    r[6] = rtcpSentFail;
    r[7] = rtcpRecv;
    r[8] = rtcpRecvFail;
    r[9] = rtcpLost;
}

void RTPStats::importPeerCounters(const uint32_t r[10], int32_t rtt)
{
    // A negative rtt means no measurement, and only the counters are taken.
    if (rtt >= 0) addRoundTrip(static_cast<uint32_t>(rtt));
    peerRtp.sent = r[0];
    peerRtp.sentFail = r[1];
    peerRtp.recv = r[2];
    peerRtp.recvFail = r[3];
    peerRtp.lost = r[4];
    peerRtcp.sent = r[5];
    peerRtcp.sentFail = r[6];
    peerRtcp.recv = r[7];
    peerRtcp.recvFail = r[8];
    peerRtcp.lost = r[9];
}

void RTPStats::onPing(const uint8_t block[28], bool rtcp)
{
    std::atomic<uint32_t>& recv = rtcp ? rtcpRecv : rtpRecv;
    std::atomic<uint32_t>& lost = rtcp ? rtcpLost : rtpLost;
    PeerBlock& peer = rtcp ? peerRtcp : peerRtp;
    uint32_t own = recv.fetch_add(1) + 1;
    // The peer's block in the order of exportRTP: recv, sent fail, sent, recv fail, lost.
    peer.recv = getLE32(block);
    peer.sentFail = getLE32(block + 4);
    peer.sent = getLE32(block + 8);
    peer.recvFail = getLE32(block + 12);
    peer.lost = getLE32(block + 16);
    // The first ping only sets the starting points, so traffic from before it does not count as
    // loss.
    if (!peer.seen) {
        peer.seen = true;
        peer.peerSentBase = peer.sent;
        peer.ownRecvBase = own;
        return;
    }
    // Suppose the bases are 100 sent by the peer and 1 received here. At 110 sent and 9 received,
    // d2 is 10 and d1 is 8, so lost becomes 2. Unsigned subtraction keeps the differences right
    // when a counter wraps.
    uint32_t d1 = own - peer.ownRecvBase;
    uint32_t d2 = peer.sent - peer.peerSentBase;
    lost = d1 < d2 ? d2 - d1 : 0;
}

std::string RTPStats::print() const
{
    char line[512];
    std::string out;
    // The atomics need load because they cannot be passed to a variadic function.
    std::snprintf(line, sizeof(line),
                  "    SELF RTP sent: %u, RTP sent fail: %u, RTCP sent: %u, RTCP sent fail: %u, RTP ping: %u, RTCP "
                  "ping: %u\r\n",
                  rtpSent.load(), rtpSentFail.load(), rtcpSent.load(), rtcpSentFail.load(), rtpPing.load(),
                  rtcpPing.load());
    out += line;
    std::snprintf(line, sizeof(line),
                  "    SELF RTP recv: %u, RTP recv fail: %u, RTCP recv: %u, RTCP recv fail: %u, RTP lost: %u, RTCP "
                  "lost: %u\r\n",
                  rtpRecv.load(), rtpRecvFail.load(), rtcpRecv.load(), rtcpRecvFail.load(), rtpLost.load(),
                  rtcpLost.load());
    out += line;
    std::snprintf(line, sizeof(line), "         RTP/RTCP ping min: %u, avg: %u, max: %u, last: %u\r\n", rttMin, rttAvg,
                  rttMax, rttLast);
    out += line;
    std::snprintf(line, sizeof(line), "    PEER RTP sent: %u, RTP sent fail: %u, RTCP sent: %u, RTCP sent fail: %u\r\n",
                  peerRtp.sent, peerRtp.sentFail, peerRtcp.sent, peerRtcp.sentFail);
    out += line;
    std::snprintf(line, sizeof(line),
                  "    PEER RTP recv: %u, RTP recv fail: %u, RTCP recv: %u, RTCP recv fail: %u, RTP lost: %u, RTCP "
                  "lost: %u\r\n",
                  peerRtp.recv, peerRtp.recvFail, peerRtcp.recv, peerRtcp.recvFail, peerRtp.lost, peerRtcp.lost);
    out += line;
    return out;
}

} // namespace qv::MTE
