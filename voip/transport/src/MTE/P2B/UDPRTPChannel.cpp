/*
 * Runs the bridge's UDP media path. Datagrams enter through the nested sockets, pass through
 * onDatagram(), which credits ping answers to the loss meter, and go on to onPacket(); outgoing
 * packets pick their socket by kind. onTimer() judges the path and either replaces both sockets
 * through restart() or drops the channel to Pending. The channel and its sockets hold references
 * to one another, so the channel lives until its sockets have been closed. m_lock covers the two
 * socket pointers, and sockets are closed outside it.
 */
#include "MTE/P2B/UDPRTPChannel.h"

#include "Log/Log.h"
#include "MTE/P2B/BridgeRTPTransport.h"
#include "Utils/Clock.h"

namespace qv::MTE::P2B {

UDPRTPChannel::UDPSocket::UDPSocket(ASIO::EventLoop& loop, int32_t kind, UDPRTPChannel* channel)
    : AUDPSocket(loop), m_kind(kind), m_channel(channel)
{}

void UDPRTPChannel::UDPSocket::close()
{
    AUDPSocket::close();
    m_channel = nullptr;
}

void UDPRTPChannel::UDPSocket::onReceived(const boost::system::error_code& error, size_t n)
{
    if (!isOpen()) return;
    if (checkReceive(error) && m_channel) m_channel->onDatagram(buffer(), static_cast<uint32_t>(n), m_kind == RtcpSocket);
    // Checked again because handling the datagram may have closed this socket. A failed receive
    // skips the datagram but keeps reading as long as the socket is open.
    if (isOpen()) startReceive();
}

UDPRTPChannel::UDPRTPChannel(BridgeRTPTransport& transport) : BridgeRTPChannel(transport, kType, "UDP")
{
    LOG_MA1("MTE::UDPRTPChannel[%p]::UDPRTPChannel()", static_cast<void*>(this));
    m_rtp = RefObj::Ptr<UDPSocket>::adopt(new UDPSocket(transport.loop(), RtpSocket, this));
    m_rtcp = RefObj::Ptr<UDPSocket>::adopt(new UDPSocket(transport.loop(), RtcpSocket, this));
}

UDPRTPChannel::~UDPRTPChannel()
{
    LOG_MA1("MTE::UDPRTPChannel[%p]::~UDPRTPChannel()", static_cast<void*>(this));
}

bool UDPRTPChannel::isBetterThan(const ARTPChannel* best) const
{
    if (!best) return true;
    return ARTPChannel::isBetterThan(best);
}

RefObj::Ptr<UDPRTPChannel::UDPSocket> UDPRTPChannel::socket(int32_t kind) const
{
    Utils::MutexLock guard(m_lock);
    // Returned as a counted reference, so a caller can finish sending on this socket even if
    // restart() swaps the member meanwhile.
    return kind == RtpSocket ? m_rtp : m_rtcp;
}

RefObj::Ptr<UDPRTPChannel::UDPSocket> UDPRTPChannel::rtpSocket() const
{
    return socket(RtpSocket);
}

void UDPRTPChannel::onDatagram(const uint8_t* data, uint32_t length, bool rtcp)
{
    if (BridgeRTPTransport::isPing(data, length)) m_loss.answered();
    onPacket(data, length, rtcp);
}

void UDPRTPChannel::restart()
{
    if (!m_transport) return;
    for (int32_t kind = RtpSocket; kind <= RtcpSocket; ++kind) {
        auto fresh = RefObj::Ptr<UDPSocket>::adopt(new UDPSocket(m_transport->loop(), kind, this));
        // With a destination port of 20000, RTP goes to 20000 and RTCP to 20001.
        uint16_t port = static_cast<uint16_t>(m_transport->dstPort() + kind);
        fresh->connect(m_transport->dstHost(), port, m_transport->sbc(), m_transport->media() == 1, true);
        RefObj::Ptr<UDPSocket> old;
        {
            Utils::MutexLock guard(m_lock);
            old = kind == RtpSocket ? m_rtp : m_rtcp;
            (kind == RtpSocket ? m_rtp : m_rtcp) = fresh;
        }
        if (old) old->close();
        fresh->startReceive();
    }
    m_pingBits = 0;
    m_loss.reset();
    // Both times start over here; otherwise the next onTimer() would still see the old silence and
    // restart again.
    m_lastPing = m_lastRecv = static_cast<uint32_t>(Utils::monotonicMs());
    setStatus(Pending);
}

void UDPRTPChannel::onTimer()
{
    uint32_t now = static_cast<uint32_t>(Utils::monotonicMs());
    if (m_loss.tick())
        LOG_EVT("MTE::UDPRTPChannel[%p] %u%% of the pings lost, %s", static_cast<void*>(this), m_loss.lostPercent(),
                m_loss.lossy() ? "the line is lossy" : "the line is good again");
    auto rtp = rtpSocket();
    // The branches run from worst to mildest and one is taken per tick: with 11 s of silence both
    // time limits may have passed, and the restart must win over the mere fall to Pending.
    if (rtp && rtp->errorBalance() <= -10) {
        LOG_FLT("MTE::UDPRTPChannel[%p] too much errors on UDP sockets, restart ...", static_cast<void*>(this));
        restart();
    } else if (now - m_lastRecv > 10000) {
        LOG_FLT("MTE::UDPRTPChannel[%p] stream lost on %u msec, restart ...", static_cast<void*>(this),
                now - m_lastRecv);
        restart();
    } else if (now - m_lastPing > 2500) {
        LOG_FLT("MTE::UDPRTPChannel[%p] stream lost ping on %u msec, set state to pending ...",
                static_cast<void*>(this), now - m_lastPing);
        m_pingBits = 0;
        // Moving the time forward makes this branch fire once per 2.5 s without pings rather than
        // on each tick.
        m_lastPing = now;
        setStatus(Pending);
    } else if (m_loss.lossy() && status == Established) {
        LOG_FLT("MTE::UDPRTPChannel[%p] lost %u%% of the pings, set state to pending ...", static_cast<void*>(this),
                m_loss.lostPercent());
        m_pingBits = 0;
        setStatus(Pending);
    }
}

bool UDPRTPChannel::sendRTPPing(const uint8_t* data, uint32_t length)
{
    // A ping that never left the socket isn't counted, so local send errors don't show up as loss
    // on the line.
    if (!sendRTP(data, length)) return false;
    m_loss.sent();
    return true;
}

bool UDPRTPChannel::sendRTCPPing(const uint8_t* data, uint32_t length)
{
    if (!sendRTCP(data, length)) return false;
    m_loss.sent();
    return true;
}

bool UDPRTPChannel::sendRTP(const uint8_t* data, uint32_t length)
{
    auto s = socket(RtpSocket);
    return s ? s->send(data, length) : false;
}

bool UDPRTPChannel::sendRTCP(const uint8_t* data, uint32_t length)
{
    auto s = socket(RtcpSocket);
    return s ? s->send(data, length) : false;
}

void UDPRTPChannel::close()
{
    BridgeRTPChannel::close();
    RefObj::Ptr<UDPSocket> rtp, rtcp;
    {
        Utils::MutexLock guard(m_lock);
        // Taken out under the lock, closed after it; from then on the send methods find no socket
        // and return false.
        rtp = std::move(m_rtp);
        rtcp = std::move(m_rtcp);
    }
    if (rtp) rtp->close();
    if (rtcp) rtcp->close();
}

} // namespace qv::MTE::P2B
