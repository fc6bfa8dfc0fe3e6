/*
 * Sends numbered packets to a system proxy and keeps each one in the resend buffer first, so
 * losing the link does not lose them. Acknowledgements empty the buffer, and a repeating timer
 * drives resends while something is left in it. When the link changes or goes, a new one is chosen
 * and whatever is still buffered is sent again.
 */
#include "DP/Net/RDataSender.h"

#include "DP/Net/CnfManager.h"
#include "DP/Net/Node.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/Stream.h"

#include "ASIO/EventLoop.h"
#include "ASIO/IOStream.h"
#include "DP/Packets/P2PPackets.h"
#include "Log/Log.h"
#include "Utils/Clock.h"
#include "Utils/Format.h"

namespace DP::Net {

RDataSender::RDataSender(SessionImpl& session, Stream& stream)
    : RDataManager("RDataSender"),
      m_session(session),
      m_stream(stream),
      m_myId(session.client().getMyNodeId()),
      m_resendTimer(ASIO::Timer::Ptr::adopt(new ASIO::Timer(session.loop().ioContext())))
{
    useSystemProxy(0);
}

RDataSender::~RDataSender()
{
    m_resendTimer->stop();
}

uint32_t RDataSender::now() const
{
    return static_cast<uint32_t>(Utils::monotonicMs());
}

void RDataSender::useSystemProxy(uint32_t excluded)
{
    RefObj::Ptr<Conference> c = m_session.cnfManager().findById(m_stream.conferenceId());
    RefObj::Ptr<Node> proxy = c ? c->nodes().findSysProxy(excluded) : nullptr;
    // A level below 0 means the proxy has not joined the stream. When no proxy fits, the current
    // link is left as it was, so callers look for a new one only after theirs is gone.
    if (proxy && m_stream.levelOf(proxy->nodeId()) >= 0) {
        if (ASIO::IOStream* pc = proxy->connection()) {
            m_proxyConnection = pc->shared_from_this();
            LOG_DBG("DP::%s[%p] use system proxy connection %p", m_name, static_cast<void*>(this),
                    static_cast<void*>(pc));
        } else {
            m_proxyConnection.reset();
        }
        return;
    }
    LOG_WRN("System proxy not found for conference %u, or system proxy not joined to stream %u (sp: %p)",
            m_stream.conferenceId(), m_stream.streamId(), static_cast<void*>(proxy.get()));
}

void RDataSender::sendNewData(Packets::P2PStrmRData* packet, bool requestAck)
{
    packet->setRoute(m_stream.conferenceId(), m_stream.streamId(), m_myId);
    // The index is set before the push, because the buffer works by it, but the counter advances
    // only once the push succeeds. If 7 is dropped, the next packet is 7 again.
    packet->setSeqIndex(m_nextIndex);
    packet->setAckNow(requestAck);
    if (requestAck) packet->sendFlags |= Utils::IBuffer::BUF_NODELAY;
    if (!m_buffer.push(packet, now())) {
        // The buffer is full: the packet cannot be kept for a resend. Its index stays free, or
        // every later packet would be a gap to the buffer and to the host.
        LOG_WRN("DP::%s[%p] resend buffer full, RData packet %u dropped", m_name, static_cast<void*>(this),
                packet->seqIndex());
        packet->release();
        return;
    }
    ++m_nextIndex;
    if (!m_proxyConnection) {
        LOG_WRN("No connection for send RData packet");
        // This drops only the caller's reference. The buffered packet goes out from resendAll()
        // when a link comes, which also arms the timer.
        packet->release();
        return;
    }
    m_proxyConnection->sendBuffer(packet);
    armResend();
}

void RDataSender::onDataAckReceived(Packets::P2PStrmRDataAck* packet)
{
    m_buffer.ackUpTo(packet->index(), now());
}

void RDataSender::resendAll()
{
    if (m_proxyConnection && m_buffer.count()) {
        m_buffer.resendAll(m_proxyConnection.get());
        armResend();
    }
}

void RDataSender::armResend()
{
    // A running timer is left alone; restarting it on every send would keep pushing the resend
    // back under steady traffic.
    if (m_resendTimer->isActive()) return;
    // The timer holds the stream, so the sender lives while it is armed.
    RefObj::Ptr<Stream> stream(&m_stream);
    m_resendTimer->startRepeating(m_buffer.resendTimeoutMs, [stream, this] {
        // With nothing left to acknowledge the timer ends itself, and the next send arms it again.
        if (stream->isClosed() || !m_buffer.count()) {
            m_resendTimer->stop();
            return;
        }
        m_buffer.onTimer(now(), m_proxyConnection.get());
    });
}

void RDataSender::onDstConnectionChanged(ASIO::IOStream* oldConnection, ASIO::IOStream* newConnection)
{
    if (m_stream.isClosed()) return;
    if (!updateDstConnection(m_proxyConnection, oldConnection, newConnection)) return;
    // The link went without a successor, so another joined proxy is looked for before the resend.
    if (!m_proxyConnection) useSystemProxy(0);
    resendAll();
}

void RDataSender::onSystemProxyChanged(uint32_t proxyNodeId, ASIO::IOStream* oldConnection,
                                       ASIO::IOStream* newConnection)
{
    if (m_stream.isClosed()) return;
    if (m_stream.levelOf(proxyNodeId) < 0) {
        LOG_DBG("System proxy not ready for stream %u", m_stream.streamId());
        // A proxy that has not joined the stream is handled as a lost link, which leads to the
        // search for another one below.
        newConnection = nullptr;
    }
    // The change concerns a link this sender does not use, so the current one stays. With no link
    // at all, any usable new one is taken.
    if (m_proxyConnection && m_proxyConnection.get() != oldConnection) return;
    if (newConnection) {
        LOG_DBG("DP::%s[%p] update system proxy connection from %p to %p", m_name, static_cast<void*>(this),
                static_cast<void*>(oldConnection), static_cast<void*>(newConnection));
        m_proxyConnection = newConnection->shared_from_this();
    } else {
        LOG_DBG("DP::%s[%p] lost system proxy connection %p", m_name, static_cast<void*>(this),
                static_cast<void*>(oldConnection));
        m_proxyConnection.reset();
        // The proxy just lost is excluded, or the search could pick it again.
        useSystemProxy(proxyNodeId);
    }
    resendAll();
}

void RDataSender::dump(std::string& text)
{
    Utils::appendFormat(text, "  Packets in RDataSender: %u\r\n", m_buffer.count());
    Utils::appendFormat(text, "  Last packet IDX in RDataSender: %u\r\n", m_buffer.nextIndex() - 1);
}

} // namespace DP::Net
