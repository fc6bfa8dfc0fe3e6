#pragma once
// qv::ViE::RtcpObserver: the video channel's RTCP conversation with the conference bridge: reads the
// bridge's "VEXA" APP packets (subtype 2: the send flows wanted) and picture-loss indications,
// announces the client's receive configuration (APP subtype 1, always sent, logged on a change),
// and asks for key frames (PLI). The channel derives from it. One thread (the engine worker).

#include "Media/Streams/Transport.h"
#include "ViE/ClientConfig.h"
#include "ViE/RtcpPacket.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::ViE {

class RtcpObserver {
public:
    static constexpr size_t kBufferSize = 1400;

    RtcpObserver() = default;
    virtual ~RtcpObserver() = default;

    void setSsrc(uint32_t ssrc, uint32_t base)
    {
        m_ssrc = ssrc;
        m_base = base;
    }
    void setTransport(Media::Streams::Transport* transport, bool p2p)
    {
        m_transport = transport;
        m_p2p = p2p;
    }
    void handleRtcp(const uint8_t* data, size_t length);
    void updateClientConfig(const ClientConfig& config);
    void sendPli(uint32_t mediaSsrc);
    const ClientConfig& clientConfig() const { return m_config; }

protected:
    virtual void onPictureLossRequest(uint32_t mediaSsrc) = 0;
    virtual void onFlowsRequested(uint32_t qualityTypes) = 0;
    virtual void onSlotMaskChanged(uint32_t mask) = 0;

private:
    // The empty receiver report that goes first in every compound sent.
    RtcpPacket receiverReport() const;
    // Writes the compound into a buffer of kBufferSize bytes and sends it in one call.
    void send(const RtcpPacket& compound);

    uint32_t m_ssrc = 0;
    uint32_t m_base = 0;
    ClientConfig m_config;
    Media::Streams::Transport* m_transport = nullptr;
    bool m_p2p = false;
};

} // namespace qv::ViE
