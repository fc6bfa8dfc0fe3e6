#pragma once
// qv::MTE::P2P::DirectRTPChannel: one UDP path of the direct transport to the peer: its socket,
// one own and at most one peer candidate, PING and PONG probes (96-byte command packets, first
// word 0) with round-trip statistics, and the RTP and RTCP of the call once chosen. Datagrams are
// taken only from the peer candidate's endpoint. Status 0 DOWN, 1 PENDING, 2 ESTABLISHED. Runs on
// the transport's loop; sendRTP and sendRTCP come from the media threads.
#include "MTE/ARTPChannel.h"
#include "MTE/AUDPSocket.h"
#include "MTE/P2P/ICECandidate.h"
#include "Utils/Mutex.h"

#include <boost/asio/ip/udp.hpp>

#include <mutex>
#include <string>

namespace qv::MTE::P2P {

class DirectRTPTransport;

class DirectRTPChannel : public ARTPChannel {
public:
    static constexpr uint32_t kPingSize = 96;
    static constexpr uint32_t kStunSize = 36;
    // Word 1 of a control packet (its word 0 is zero): a ping or pong, or a STUN-like command.
    static constexpr uint32_t kPingType = 1;
    static constexpr uint32_t kCommandType = 2;

    class UDPSocket : public AUDPSocket {
    public:
        UDPSocket(ASIO::EventLoop& loop, DirectRTPChannel* channel);
        void close() override;

    protected:
        void onReceived(const boost::system::error_code& error, size_t n) override;

    private:
        RefObj::Ptr<DirectRTPChannel> m_channel;
    };

    DirectRTPChannel(DirectRTPTransport& transport, int32_t type, std::string name);
    ~DirectRTPChannel() override;

    bool isBetterThan(const ARTPChannel* other) const override;
    bool shouldRun(const ARTPChannel* selected) const override;
    void start(int32_t index) override;
    void stop() override;
    void onTimer() override;
    void close() override;
    void activate() override;
    void deactivate() override;
    bool sendRTP(const uint8_t* data, uint32_t size) override { return sendLocked(data, size); }
    bool sendRTCP(const uint8_t* data, uint32_t size) override { return sendLocked(data, size); }
    bool sendRTPPing(const uint8_t* data, uint32_t size) override;
    bool sendRTCPPing(const uint8_t* data, uint32_t size) override { return sendRTPPing(data, size); }
    virtual void onCommandPacket(const uint8_t* packet) { (void)packet; }
    // A sender other than the peer whose command packets are taken (the STUN responder).
    virtual bool isCommandSource(const boost::asio::ip::udp::endpoint& from) const
    {
        (void)from;
        return false;
    }
    virtual void onPeerInfoChanged();
    virtual bool acceptCandidate(const ICECandidate::Ptr& candidate, const ICECandidate* sameId);
    virtual void reset();

    void setStatus(int32_t s);
    void checkStatus();
    void sendPing();
    void onPacket(const uint8_t* data, uint32_t size, const boost::asio::ip::udp::endpoint& from);
    void setRemoteCandidate();
    void describe(std::string& out) const;

    const ICECandidate::Ptr& localCandidate() const noexcept { return m_local; }
    const ICECandidate::Ptr& remoteCandidate() const noexcept { return m_remote; }
    boost::asio::ip::udp::endpoint peerEndpoint() const;
    RefObj::Ptr<UDPSocket> socket() const;

    uint32_t lastPongAt = 0;
    uint32_t changedAt = 0;
    bool activeOnPeer = false;
    uint32_t rttMin = 0, rttSum = 0, rttAvg = 0, rttCount = 0, rttMax = 0, rttLast = 0;
    uint32_t rttSamples[10] = {};

protected:
    bool takeCandidate(const ICECandidate::Ptr& candidate, const ICECandidate* sameId, uint32_t wantedType);
    void onPing(uint8_t* packet);
    void onPong(const uint8_t* packet);
    bool sendLocked(const uint8_t* data, uint32_t size);
    // A PING or PONG sent on the active channel counts in the statistics.
    void countProbeSend(bool ok);

    DirectRTPTransport* m_transport;
    RefObj::Ptr<UDPSocket> m_socket;
    boost::asio::ip::udp::endpoint m_peer;
    mutable Utils::Mutex m_lock;
    ICECandidate::Ptr m_local, m_remote;
};

// The LAN channel ("LAN", 80000): offers the local IPv4 address the signalling connection used
// (ZN_P2P_LOCAL_IP in its place when set) with its socket's port; takes type-1 candidates.
class LANRTPChannel : public DirectRTPChannel {
public:
    explicit LANRTPChannel(DirectRTPTransport& transport) : DirectRTPChannel(transport, 80000, "LAN") {}
    void start(int32_t index) override;
    void onTimer() override;
    bool acceptCandidate(const ICECandidate::Ptr& candidate, const ICECandidate* sameId) override
    {
        return takeCandidate(candidate, sameId, ICECandidate::LAN);
    }
    void refreshLocalCandidate();
};

// The STUN channel ("STUN", 60000): offers the address the service's STUN responder saw; takes
// type-2 candidates. Requests every tick until a peer candidate is set, every second tick after,
// none while established.
class STUNRTPChannel : public DirectRTPChannel {
public:
    explicit STUNRTPChannel(DirectRTPTransport& transport) : DirectRTPChannel(transport, 60000, "STUN") {}
    void start(int32_t index) override;
    void onTimer() override;
    void onCommandPacket(const uint8_t* packet) override;
    bool isCommandSource(const boost::asio::ip::udp::endpoint& from) const override
    {
        return m_stun.port() != 0 && from == m_stun;
    }
    bool acceptCandidate(const ICECandidate::Ptr& candidate, const ICECandidate* sameId) override
    {
        return takeCandidate(candidate, sameId, ICECandidate::STUN);
    }
    void sendRequest();
    void reset() override;

private:
    boost::asio::ip::udp::endpoint m_stun;
    int32_t m_countdown = 0;
};

} // namespace qv::MTE::P2P
