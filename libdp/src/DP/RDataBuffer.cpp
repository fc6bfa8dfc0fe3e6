/*
 * Holds sent packets until they are acknowledged: push appends in index order, ackUpTo drops from
 * the front, and onTimer resends the rest when acknowledgements stall. All three set
 * m_lastProgress, the time from which a stall is measured.
 */
#include "DP/RDataBuffer.h"

#include "ASIO/IOStream.h"
#include "DP/Packets/P2PPackets.h"
#include "Log/Log.h"

namespace DP {

RDataBuffer::RDataBuffer()
{
    LOG_MA2("RDataBuffer[%p]::RDataBuffer()", static_cast<void*>(this));
}

RDataBuffer::~RDataBuffer()
{
    LOG_MA2("RDataBuffer[%p]::~RDataBuffer()", static_cast<void*>(this));
    for (auto* p : m_queue) p->release();
}

bool RDataBuffer::push(Packets::P2PStrmRData* p, uint32_t now)
{
    if (m_queue.size() >= limit) {
        LOG_WRN("RDataBuffer[%p]::push() - %u packets wait for acknowledgement (limit %u), refuse idx %u",
                static_cast<void*>(this), count(), limit, p->seqIndex());
        return false;
    }
    // A fresh index takes whatever number comes first: a first push with index 40 is accepted, and
    // nextIndex() is then 41.
    if (!m_index.accept(*p, now)) return false;
    // A push into an empty queue restarts the stall clock; otherwise the idle time before it would
    // count and could trigger a resend at once.
    if (!m_queue.empty())
        m_queue.back()->setAckNow(false);
    else
        m_lastProgress = now;
    m_index.next();
    p->addRef();
    m_queue.push_back(p);
    return true;
}

void RDataBuffer::ackUpTo(uint32_t index, uint32_t now)
{
    bool progress = false;
    while (!m_queue.empty() && m_queue.front()->seqIndex() <= index) {
        m_queue.front()->release();
        m_queue.pop_front();
        ++m_acked;
        progress = true;
    }
    if (progress) m_lastProgress = now;
}

void RDataBuffer::resendAll(ASIO::IOStream* connection)
{
    if (!connection || m_queue.empty()) return;
    // Without an acknowledgement of the resent packets the queue would never empty.
    m_queue.back()->setAckNow(true);
    for (auto* p : m_queue) {
        LOG_DBG("Retransmit RData %u:%u ...", p->sender(), p->seqIndex());
        // This reference is for the send; the queue keeps its own until the acknowledgement.
        p->addRef();
        connection->sendBuffer(p);
    }
}

bool RDataBuffer::onTimer(uint32_t now, ASIO::IOStream* connection)
{
    // The unsigned difference stays right when the millisecond clock wraps past zero.
    if (m_queue.empty() || !connection || now - m_lastProgress < resendTimeoutMs) return false;
    LOG_DBG("RDataBuffer[%p] no acknowledgement for %u ms, resend %u packets", static_cast<void*>(this),
            now - m_lastProgress, count());
    m_lastProgress = now;
    resendAll(connection);
    return true;
}

} // namespace DP
