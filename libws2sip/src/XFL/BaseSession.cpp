/*
 * Keeps outgoing frames in a doubly linked queue, ordered by number, until the peer acknowledges
 * them. Sending removes nothing from the queue, so a replaced connection can be given the whole
 * backlog again. Incoming numbers are compared with lastReceivedId, which the writer reports back
 * in each frame it sends. The queue and the stream hold separate references to a frame, so either
 * may let go first.
 */
#include "XFL/BaseSession.h"

#include "ASIO/IOStream.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Protocols/IProtocol.h"
#include "XFL/BaseFrameParser.h"
#include "XFL/BaseFrameWriter.h"
#include "XFL/OutFrame.h"

namespace XFL {

BaseSession::BaseSession() : m_parser(new BaseFrameParser(*this)), m_writer(new BaseFrameWriter(*this)) {}

BaseSession::~BaseSession()
{
    if (stream) detachConnection(nullptr);
    // Gives up only the queue's references; a stream still sending a frame keeps it alive.
    while (OutFrame* f = queueHead) {
        queueHead = f->next;
        f->release();
    }
    queueTail = nullptr;
    delete m_parser;
    delete m_writer;
}

void BaseSession::setParser(BaseFrameParser* parser)
{
    // The session owns its parser, so references obtained earlier from parser() end here.
    delete m_parser;
    m_parser = parser;
}

void BaseSession::setWriter(BaseFrameWriter* writer)
{
    delete m_writer;
    m_writer = writer;
}

void BaseSession::attachConnection(ASIO::IOStream* s)
{
    // Taken first: a stream no longer owned throws before the current one is let go.
    std::shared_ptr<ASIO::IOStream> next = s->shared_from_this();
    if (stream && stream != next) {
        LOG_DBG("XFL::BaseSession[%p] replace connection %p with new connection %p", static_cast<void*>(this),
                static_cast<void*>(stream.get()), static_cast<void*>(s));
        detachConnection(stream.get());
    } else if (!stream) {
        LOG_DBG("XFL::BaseSession[%p] attach connection %p", static_cast<void*>(this), static_cast<void*>(s));
    }
    stream = std::move(next);
    for (OutFrame* f = queueHead; f; f = f->next) {
        // One reference for the stream to release; the queue keeps its own for the next resend.
        f->addRef();
        stream->sendBuffer(f);
    }
}

void BaseSession::detachConnection(ASIO::IOStream* s)
{
    if (s && s != stream.get()) {
        if (stream)
            LOG_PNC("XFL::BaseSession[%p]::detachConnection() - try detach connection %p but current connection is "
                    "%p:\n%s",
                    static_cast<void*>(this), static_cast<void*>(s), static_cast<void*>(stream.get()), "");
        return;
    }
    if (!stream) return;
    // The member is emptied before the protocol is called, so a nested detach finds no stream and
    // returns. The local reference keeps the stream alive until close().
    std::shared_ptr<ASIO::IOStream> old = std::move(stream);
    stream.reset();
    LOG_DBG("XFL::BaseSession[%p] detach connection %p", static_cast<void*>(this), static_cast<void*>(old.get()));
    if (Protocols::IProtocol* p = old->protocol()) {
        old->setProtocol(nullptr);
        p->detach(old.get());
        // Posted: the protocol may be the caller (its onDisconnected).
        Protocols::IProtocol::postRelease(p, old->ioContext());
    }
    old->close();
}

void BaseSession::dropAcknowledged(uint32_t id)
{
    // With 4, 5 and 6 queued, an ack of 5 leaves 6. An ack of 0 drops nothing, since numbering
    // starts at 1.
    while (queueHead && queueHead->id <= id) {
        OutFrame* f = queueHead;
        queueHead = f->next;
        if (queueHead)
            queueHead->prev = nullptr;
        else
            queueTail = nullptr;
        queuedBytes -= f->size();
        --queuedCount;
        f->release();
    }
}

void BaseSession::onAck(uint32_t id)
{
    dropAcknowledged(id);
}

bool BaseSession::writeFrame(OutFrame* frame)
{
    // The caller's reference passes to this method, which must release it before throwing. The
    // number is copied first because the release may delete the frame.
    if (frame->id != lastOutId) {
        uint32_t id = frame->id;
        frame->release();
        throwExceptionf("XFL::BaseSession[%p]::writeFrame() - lastOutId=%u, frame id=%u", static_cast<void*>(this),
                        lastOutId, id);
    }
    queuedBytes += frame->size();
    ++queuedCount;
    frame->prev = queueTail;
    frame->next = nullptr;
    if (queueTail)
        queueTail->next = frame;
    else
        queueHead = frame;
    queueTail = frame;
    if (!stream) return false;
    frame->addRef();
    stream->sendBuffer(frame);
    return true;
}

bool BaseSession::onFrameHeader(uint32_t id, uint32_t ack)
{
    dropAcknowledged(ack);
    // After 5, another 5 is refused, 6 is accepted, and 8 is accepted with a log entry and becomes
    // the new mark.
    if (lastReceivedId >= id) {
        LOG_WRN("XFL::BaseSession[%p] ignore incomming frame %u, last received %u", static_cast<void*>(this), id,
                lastReceivedId);
        return false;
    }
    if (id != lastReceivedId + 1)
        LOG_PNC("XFL::BaseSession[%p] expected incomming frame %u, received %u", static_cast<void*>(this),
                lastReceivedId + 1, id);
    lastReceivedId = id;
    return true;
}

} // namespace XFL
