/*
 * Connects one peer link with the local streams that feed the peer over it. Streams enter and
 * leave m_streams through onSubscribed() and onUnsubscribed(), and the link tells them when its
 * data has been sent or the connection is gone. Incoming stream packets find their stream through
 * getStream(), which the derived class supplies. The set holds plain pointers, so a stream must be
 * off the list before it is destroyed.
 */
#include "DP/P2PBaseProtocol.h"

#include "DP/BaseStream.h"
#include "DP/Packets/Factory.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/RDataManager.h"
#include "Exception.h"
#include "Log/Log.h"

namespace DP {

using namespace Packets;

P2PBaseProtocol::P2PBaseProtocol() = default;

P2PBaseProtocol::~P2PBaseProtocol()
{
    if (!m_streams.empty())
        LOG_PNC("P2PBaseProtocol::~P2PBaseProtocol() - m_streams.size() > 0 (%i)", static_cast<int>(m_streams.size()));
}

bool P2PBaseProtocol::onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t ticksSinceWrite)
{
    sendPing();
    return BaseProtocol::onIOTimer(readTicksLeft, writeTicksLeft, ticksSinceWrite);
}

void P2PBaseProtocol::onAllDataSent(ASIO::IOStream* stream)
{
    // A stream may unsubscribe this link while it is told.
    const std::set<BaseStream*> streams = m_streams;
    // Walking the copy keeps the iteration valid, and the count() check skips a stream removed
    // meanwhile: if telling A takes B off the list, B is not called.
    for (BaseStream* s : streams)
        if (m_streams.count(s)) s->onSubscriberAllBuffersWriten(stream);
}

void P2PBaseProtocol::onDisconnected(ASIO::IOStream* stream)
{
    BaseProtocol::onDisconnected(stream);
    // The list is emptied before the streams are told. onUnsubscribed() would now throw for them,
    // hence notifyProtocol is false.
    const std::set<BaseStream*> streams = std::move(m_streams);
    m_streams.clear();
    for (BaseStream* s : streams) s->unSubscribe(stream, false);
}

BasePacket* P2PBaseProtocol::makePacket(uint32_t type, uint32_t bodySize)
{
    return makeP2PPacket(type, bodySize);
}

void P2PBaseProtocol::applyPacket(BasePacket* p)
{
    switch (p->type()) {
    case Type::P2PStrmPing: {
        auto* ping = static_cast<P2PStrmPing*>(p);
        // The ping's time is echoed unchanged and no stream is looked up, so a ping for an unknown
        // stream is answered too.
        send(new P2PStrmPong(ping->conferenceId(), ping->streamId(), ping->time()));
        return;
    }
    case Type::P2PStrmPong: {
        auto* pong = static_cast<P2PStrmPong*>(p);
        // The Ptr holds a reference for the length of the call; a null one drops the packet.
        if (RefObj::Ptr<BaseStream> s = getStream(pong->conferenceId(), pong->streamId())) s->onPong(pong, m_stream);
        return;
    }
    case Type::P2PStrmStat: {
        auto* stat = static_cast<P2PStrmStat*>(p);
        if (RefObj::Ptr<BaseStream> s = getStream(stat->conferenceId(), stat->streamId())) s->onStat(stat, m_stream);
        return;
    }
    case Type::P2PStrmRData: {
        auto* r = static_cast<P2PStrmRData*>(p);
        // The manager is checked as well, because a stream has none until its init() has run.
        if (RefObj::Ptr<BaseStream> s = getStream(r->conferenceId(), r->streamId()))
            if (s->rdm()) s->rdm()->onNewDataReceived(r, m_stream);
        return;
    }
    case Type::P2PStrmRDataAck: {
        auto* a = static_cast<P2PStrmRDataAck*>(p);
        if (RefObj::Ptr<BaseStream> s = getStream(a->conferenceId(), a->streamId()))
            if (s->rdm()) s->rdm()->onDataAckReceived(a);
        return;
    }
    default: BaseProtocol::applyPacket(p);
    }
}

void P2PBaseProtocol::onSubscribed(BaseStream* stream)
{
    // A stream may be listed once per link; a second insert means the two sides' books disagree,
    // so it throws.
    if (!m_streams.insert(stream).second)
        throwExceptionf("P2PBaseProtocol::onSubscribed(%p) - stream already exist in subscribed list",
                        static_cast<void*>(stream));
}

void P2PBaseProtocol::onUnsubscribed(BaseStream* stream)
{
    if (m_streams.erase(stream) == 0)
        throwExceptionf("P2PBaseProtocol::onUnsubscribed(%p) - stream not found exist in subscribed list",
                        static_cast<void*>(stream));
}

void P2PBaseProtocol::sendSubscribe(uint32_t conferenceId, uint32_t streamId, uint32_t fromIndex)
{
    // Asks the peer for its data and leaves m_streams alone, as that set lists the opposite
    // direction: streams this node sends to the peer.
    send(new P2PStrmSubscribe(conferenceId, streamId, fromIndex));
}

void P2PBaseProtocol::sendUnSubscribe(uint32_t conferenceId, uint32_t streamId)
{
    send(new P2PStrmUnSubscribe(conferenceId, streamId));
}

} // namespace DP
