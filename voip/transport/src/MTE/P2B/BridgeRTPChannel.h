#pragma once
// qv::MTE::P2B::BridgeRTPChannel: base of the bridge's UDP and gateway channels: received pings
// establish the channel (both an RTP and an RTCP ping since the last restart, unless the channel
// holds back), everything else goes to the transport.
#include "MTE/ARTPChannel.h"

#include <cstdint>

namespace qv::MTE::P2B {

class BridgeRTPTransport;

class BridgeRTPChannel : public ARTPChannel {
public:
    BridgeRTPChannel(BridgeRTPTransport& transport, int32_t type, std::string name);

    virtual void restart() = 0;
    void close() override;
    void setStatus(int32_t status);
    void onPacket(const uint8_t* data, uint32_t length, bool rtcp);

    uint32_t lastPing() const noexcept { return m_lastPing; }
    uint32_t lastRecv() const noexcept { return m_lastRecv; }
    int32_t pingBits() const noexcept { return m_pingBits; }

protected:
    // Whether the pings may establish the channel now.
    virtual bool mayEstablish() const { return true; }

    BridgeRTPTransport* m_transport;
    uint32_t m_lastPing = 0;
    uint32_t m_lastRecv = 0;
    int32_t m_pingBits = 0;
};

} // namespace qv::MTE::P2B
