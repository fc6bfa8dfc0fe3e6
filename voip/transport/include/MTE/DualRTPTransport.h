#pragma once
// qv::MTE::DualRTPTransport: the transport pair of one media stream (1 audio, 8 video): the
// bridge transport, always there, and the direct peer transport when the stream was made with a
// peer agent. The adapter sends each packet of the media library through the selected path.
// Runs on the loop it was made with; the adapter on the media threads.
#include "MTE/P2B/BridgeRTPTransport.h"
#include "MTE/P2P/DirectRTPTransport.h"
#include "RefObj.h"

#include "Media/Streams/Transport.h"

#include <atomic>
#include <memory>
#include <string>

namespace qv {
struct SBCInfo;
}

namespace qv::MTE {

class RTFilterPlugin;

class DualRTPTransport : public RefObj {
public:
    using Ptr = RefObj::Ptr<DualRTPTransport>;

    class WEBRTCTransport : public Media::Streams::Transport {
    public:
        explicit WEBRTCTransport(DualRTPTransport& owner) : m_owner(owner) {}
        bool SendRtp(const uint8_t* packet, size_t length, const Media::Streams::PacketOptions& options) override;
        bool SendRtcp(const uint8_t* packet, size_t length) override;
        std::atomic<bool> useP2P{false};

    private:
        DualRTPTransport& m_owner;
    };

    // With a peer agent the stream gets a direct transport, which reports to signals (the media's
    // RT filter plugin; none: its messages are not sent).
    DualRTPTransport(ASIO::EventLoop& loop, std::shared_ptr<SBCInfo> sbc, RTPAgent* bridgeAgent, RTPAgent* peerAgent,
                     int32_t media, P2P::P2PSignals* signals = nullptr);
    ~DualRTPTransport() override;

    void close();
    void selectP2P(bool use);
    void startP2P();
    void stopP2P();
    void addPeerICE(const std::string& text);
    void setPeerInfo(const std::string& text);

    bool isClosed() const noexcept { return m_bridge->isClosed(); }
    int32_t media() const noexcept { return m_media; }
    P2B::BridgeRTPTransport& bridge() noexcept { return *m_bridge; }
    P2P::DirectRTPTransport* direct() noexcept { return m_direct.get(); }
    Media::Streams::Transport& adapter() noexcept { return m_adapter; }
    bool usesP2P() const noexcept { return m_adapter.useP2P.load(); }

private:
    const int32_t m_media;
    RefObj::Ptr<P2B::BridgeRTPTransport> m_bridge;
    RefObj::Ptr<P2P::DirectRTPTransport> m_direct;
    P2P::P2PSignals* m_signals;
    RefObj::Ptr<RTFilterPlugin> m_plugin; // when the signals are the media's RT filter plugin
    WEBRTCTransport m_adapter;
};

} // namespace qv::MTE
