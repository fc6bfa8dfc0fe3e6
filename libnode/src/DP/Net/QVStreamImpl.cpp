/*
 * Turns a user's calls into work on one stream. Screen data goes straight to the screen data
 * manager from the calling thread, while reliable data, the subscriber check and the last release
 * of the stream go through the session's loop. Blocks gather in one open packet until it is full
 * or the frame is flushed. Reading is by pulling: screen packets through a cursor kept here,
 * reliable packets from the receiver's queue. When the stream has no screen data manager, sends
 * are dropped and pulls give null.
 */
#include "DP/Net/QVStreamImpl.h"

#include "DP/Net/CQorvaneSDM.h"
#include "DP/Net/CnfManager.h"
#include "DP/Net/Node.h"
#include "DP/Net/RDataReceiver.h"
#include "DP/Net/RDataSender.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/StrmDataImpl.h"
#include "DP/Net/StrmRDataImpl.h"
#include "DP/Net/Stream.h"

#include "ASIO/EventLoop.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Subscriber.h"
#include "Log/Log.h"

#include <atomic>
#include <memory>

namespace DP::Net {

QVStreamImpl::QVStreamImpl(SessionImpl& session, Stream& stream)
    : QVStream(stream.conferenceId(), stream.streamId(), stream.n0Id()),
      m_session(session),
      m_stream(&stream),
      m_sdm(dynamic_cast<CQorvaneSDM*>(stream.sdm()))
{
    m_session.addRef();
    m_stream->addRef();
    // Only the node that started the stream has a receiver; elsewhere the pointer stays null and
    // getNextRData() gives nothing.
    if (firstNode == m_session.client().getMyNodeId()) m_receiver = dynamic_cast<RDataReceiver*>(stream.rdm());
}

QVStreamImpl::~QVStreamImpl()
{
    // The task runs after this object is gone, so it captures the plain pointer and not this. It
    // is posted before the session's use is given up, because the loop is reached through the
    // session.
    Stream* s = m_stream;
    m_session.loop().post([s] { s->release(); });
    m_session.releaseRef();
}

const char* QVStreamImpl::getName()
{
    return m_stream->name().c_str();
}

uint32_t QVStreamImpl::getDelay()
{
    if (m_stream->n0Id() == m_session.client().getMyNodeId()) {
        RefObj::Ptr<Conference> c = m_session.cnfManager().findById(cnfId);
        RefObj::Ptr<Node> proxy = c ? c->nodes().findSysProxy(0) : nullptr;
        // The node map answers 1000000 for a node it holds no entry for.
        return proxy ? m_stream->delayOf(proxy->nodeId()) : 1000000;
    }
    return m_stream->seederDelay() + m_stream->ownDelay();
}

uint32_t QVStreamImpl::getSentFrames()
{
    return (m_sdm && m_sdm->own()) ? m_sdm->sentFrames() : 0;
}

bool QVStreamImpl::hasReadySubscriber()
{
    // The subscriber map belongs to the loop: ask it (at once when called there).
    auto ready = std::make_shared<std::atomic<bool>>(false);
    // The wait ends after 500 ms but the task may still run later, so the stream reference and the
    // flag are shared with it and not left on this stack. A time-out reads as false.
    RefObj::Ptr<Stream> stream(m_stream);
    m_session.callOnLoop(
        [stream, ready] {
            for (const auto& [c, s] : stream->subscribers())
                if (s->ready) *ready = true;
        },
        std::chrono::milliseconds(500));
    return *ready;
}

bool QVStreamImpl::hasMeta()
{
    return m_sdm && m_sdm->hasMeta();
}

void QVStreamImpl::sendMeta(const uint8_t* data, uint32_t size)
{
    if (m_sdm) m_sdm->sendMeta(data, size);
}

void QVStreamImpl::closeBlocks(uint16_t kind)
{
    Packets::P2PStrmData* p = m_blocks.finish(true);
    m_blocksOpen = false;
    // The open flag is already cleared, so the next block starts a new packet even when finish()
    // gave none.
    if (!p) return;
    p->setKind(kind);
    if (m_sdm)
        m_sdm->sendBlocks(p);
    else
        p->release();
}

void QVStreamImpl::sendBlock(uint16_t index, const uint8_t* data, uint32_t size)
{
    // A block that would bring the payload to the target closes the packet first and opens the
    // next one. The first block of a packet is added whatever its size.
    if (m_blocksOpen && m_blocks.payloadSize() + size + 4 >= QVBlocks::kPayloadTarget) closeBlocks(QorvaneSDM::BLOCKS);
    m_blocks.add(index, static_cast<uint16_t>(size), data);
    m_blocksOpen = true;
}

bool QVStreamImpl::flush()
{
    if (!m_blocksOpen) return false;
    closeBlocks(QorvaneSDM::BLOCKS_EOF);
    return true;
}

void QVStreamImpl::sendAppData(const uint8_t* data, uint32_t size)
{
    if (m_sdm) m_sdm->sendAppData(data, size);
}

void QVStreamImpl::sendProperty(const uint8_t* data, uint32_t size, uint32_t id)
{
    if (m_sdm) m_sdm->sendProperty(data, size, id);
}

void QVStreamImpl::sendLatestData(const uint8_t* data, uint32_t size)
{
    if (m_sdm) m_sdm->sendLatestData(data, size);
}

void QVStreamImpl::sendRData(uint32_t sid, uint32_t type, const uint8_t* data, uint32_t size, bool requestAck)
{
    if (sid > Packets::P2PStrmRData::kSidMask) {
        LOG_PNC("SID is too large 0x%08X", sid);
        // An oversized id is cut, not refused: 0x10000005 goes out as 0x00000005.
        sid &= Packets::P2PStrmRData::kSidMask;
    }
    auto* p = new Packets::P2PStrmRData(type, sid, data, size);
    RefObj::Ptr<Stream> stream(m_stream);
    m_session.loop().dispatch([stream, p, requestAck] {
        // The stream may have closed before the task runs; the packet's reference is then dropped
        // here, since no manager takes it over.
        if (stream->isClosed() || !stream->rdm()) {
            p->release();
            return;
        }
        stream->rdm()->sendNewData(p, requestAck);
    });
}

void QVStreamImpl::rewind()
{
    m_pullIndex = 0;
    if (m_sdm) m_sdm->rewind();
}

RefObj::Ptr<Data> QVStreamImpl::getNextData()
{
    if (!m_sdm) return nullptr;
    Packets::P2PStrmData* p = m_sdm->nextPacket(m_pullIndex);
    if (!p) return nullptr;
    // The cursor moves to the index of the packet just handed out, so the next call asks for what
    // follows it.
    m_pullIndex = p->index();
    return RefObj::Ptr<Data>::adopt(new StrmDataImpl(m_session, p));
}

RefObj::Ptr<Data> QVStreamImpl::getNextRData()
{
    if (!m_receiver) {
        LOG_PNC("Try get RData with NULL RD Receiver");
        return nullptr;
    }
    Packets::P2PStrmRData* p = m_receiver->pop();
    if (!p) return nullptr;
    return RefObj::Ptr<Data>::adopt(new StrmRDataImpl(m_session, p));
}

} // namespace DP::Net
