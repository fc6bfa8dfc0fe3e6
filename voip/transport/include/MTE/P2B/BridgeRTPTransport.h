#pragma once
// qv::MTE::P2B::BridgeRTPTransport: the path of a media stream to the conference bridge (type 1):
// UDP (80000), the RTP gateway direct (40000) and through the HTTP proxy (20000), tried in
// parallel; the highest established carries the media. Pings go out every 250 ms until the
// active channel is established, every 500 ms after. ZN_FORCE_USE_GW=YES drops UDP,
// ZN_FORCE_USE_PROXY=YES the direct gateway channel.
#include "MTE/ARTPTransport.h"

#include <cstdint>
#include <string>

namespace qv::MTE::P2B {

class BridgeRTPTransport : public ARTPTransport {
public:
    using Ptr = RefObj::Ptr<BridgeRTPTransport>;
    static constexpr uint32_t kPingShort = 52;
    static constexpr uint32_t kPingLong = 80;

    BridgeRTPTransport(ASIO::EventLoop& loop, std::shared_ptr<SBCInfo> sbc, RTPAgent* agent, int32_t media);
    ~BridgeRTPTransport() override;

    void setDST(const std::string& host, uint16_t port);
    void setPeerStats(RTPStats::Ptr stats) { m_peerStats = std::move(stats); }
    void sendPings();

    void onTimer() override;
    void onNewActiveChannel() override;
    void close() override;

    // The HTTP proxy ("host:port") of the proxied gateway channel; empty: none.
    void setProxy(std::string proxy) { m_proxy = std::move(proxy); }
    const std::string& proxy() const noexcept { return m_proxy; }
    const std::string& dstHost() const noexcept { return m_dstHost; }
    uint16_t dstPort() const noexcept { return m_dstPort; }

    // A received datagram is a bridge ping: first word zero and 16, 40, 44, 52 or 80 bytes.
    static bool isPing(const uint8_t* data, uint32_t length);

private:
    std::string m_dstHost;
    std::string m_proxy;
    uint16_t m_dstPort = 0;
    RTPStats::Ptr m_peerStats;
    int32_t m_pingSkip = 0;
    uint8_t m_rtpPing[kPingLong];
    uint8_t m_rtcpPing[kPingLong];
};

} // namespace qv::MTE::P2B
