#pragma once
// qv::MTE::P2B::UDPRTPChannel: the bridge's UDP channel (type 80000, "UDP"): one connected socket
// for RTP and one for RTCP (port + 1), replaced on every restart. Restarts after 10 s of silence
// or a socket error balance of -10; falls back to pending after 2.5 s without pings, and while
// its pings' loss makes the line lossy (PingLoss), which keeps it from being established again
// until the loss is low once more.
#include "MTE/AUDPSocket.h"
#include "MTE/P2B/BridgeRTPChannel.h"
#include "MTE/P2B/PingLoss.h"
#include "Utils/Mutex.h"

#include <mutex>

namespace qv::MTE::P2B {

class UDPRTPChannel : public BridgeRTPChannel {
public:
    static constexpr int32_t kType = 80000;
    // The socket pair by kind; the RTCP socket sends to the RTP port + 1.
    enum SocketKind : int32_t { RtpSocket = 0, RtcpSocket = 1 };

    class UDPSocket : public AUDPSocket {
    public:
        UDPSocket(ASIO::EventLoop& loop, int32_t kind, UDPRTPChannel* channel);
        void close() override;

    protected:
        void onReceived(const boost::system::error_code& error, size_t n) override;

    private:
        const int32_t m_kind; // SocketKind
        RefObj::Ptr<UDPRTPChannel> m_channel;
    };

    explicit UDPRTPChannel(BridgeRTPTransport& transport);
    ~UDPRTPChannel() override;

    bool isBetterThan(const ARTPChannel* best) const override;
    void restart() override;
    void onTimer() override;
    void close() override;
    bool sendRTP(const uint8_t* data, uint32_t length) override;
    bool sendRTCP(const uint8_t* data, uint32_t length) override;
    bool sendRTPPing(const uint8_t* data, uint32_t length) override;
    bool sendRTCPPing(const uint8_t* data, uint32_t length) override;

    RefObj::Ptr<UDPSocket> rtpSocket() const;
    const PingLoss& pingLoss() const noexcept { return m_loss; }

protected:
    bool mayEstablish() const override { return !m_loss.lossy(); }

private:
    RefObj::Ptr<UDPSocket> socket(int32_t kind) const;
    void onDatagram(const uint8_t* data, uint32_t length, bool rtcp);

    RefObj::Ptr<UDPSocket> m_rtp TK_GUARDED_BY(m_lock);
    RefObj::Ptr<UDPSocket> m_rtcp TK_GUARDED_BY(m_lock);
    mutable Utils::Mutex m_lock;
    PingLoss m_loss; // the event loop's (pings are sent and received there)
};

} // namespace qv::MTE::P2B
