#include "DP/Net/CQorvaneSDM.h"

#include "DP/Net/SessionImpl.h"
#include "DP/Net/Stream.h"

#include "DP/Packets/P2PPackets.h"
#include "Log/Log.h"

#include <cstring>

namespace DP::Net {

CQorvaneSDM::CQorvaneSDM(SessionImpl& session, Stream& stream)
    : QorvaneSDM(stream), m_session(session), m_owner(stream), m_own(stream.n0Id() == session.client().getMyNodeId())
{
    if (m_own) m_session.limits().take(kOwnStreamCost);
}

CQorvaneSDM::~CQorvaneSDM()
{
    if (m_own) m_session.limits().change(kOwnStreamCost);
}

void CQorvaneSDM::addLocalData(Packets::P2PStrmData* packet, bool assignIndex)
{
    if (!assignIndex) {
        m_counter = packet->index();
    } else {
        const uint16_t kind = packet->kind();
        m_counter += (kind == BLOCKS || kind == BLOCKS_EOF) ? packet->blockCount() : 1;
        packet->setIndex(m_counter);
    }
    addData(packet);
}

bool CQorvaneSDM::sendToSubscriber(Subscriber* subscriber, Packets::P2PStrmData* packet)
{
    const bool sent = QorvaneSDM::sendToSubscriber(subscriber, packet);
    if (sent && packet->kind() == BLOCKS_EOF) m_sentFrames.fetch_add(1);
    return sent;
}

void CQorvaneSDM::onSubscribe(Subscriber* subscriber, uint32_t fromIndex)
{
    QorvaneSDM::onSubscribe(subscriber, fromIndex);
    m_session.limits().take(1);
}

void CQorvaneSDM::onSubscriberRemoved(Subscriber* subscriber)
{
    QorvaneSDM::onSubscriberRemoved(subscriber);
    m_session.limits().change(1);
}

void CQorvaneSDM::onStrmData(Packets::P2PStrmData* packet)
{
    QorvaneSDM::onStrmData(packet);
    m_session.events().onStrmData(m_owner.conferenceId(), m_owner.streamId());
}

Packets::P2PStrmData* CQorvaneSDM::newDataPacket(uint32_t size, uint16_t kind, const void* data)
{
    if (!m_own) {
        LOG_PNC("CQorvaneSDM::newDataPacket() - this is not our stream!");
        return nullptr;
    }
    return new Packets::P2PStrmData(m_owner.conferenceId(), m_owner.streamId(), kind, 0, data, size);
}

void CQorvaneSDM::publish(Packets::P2PStrmData* packet)
{
    if (packet) m_owner.publish(packet);
}

void CQorvaneSDM::sendMeta(const void* data, uint32_t size)
{
    publish(newDataPacket(size, META, data));
}

void CQorvaneSDM::sendAppData(const void* data, uint32_t size)
{
    publish(newDataPacket(size, APP_DATA, data));
}

void CQorvaneSDM::sendProperty(const void* data, uint32_t size, uint32_t id)
{
    Packets::P2PStrmData* p = newDataPacket(size + 4, PROPERTY, nullptr);
    if (!p) return;
    if (size) std::memcpy(const_cast<uint8_t*>(p->payload()), data, size);
    std::memcpy(const_cast<uint8_t*>(p->payload()) + size, &id, 4);
    p->sendFlags |= Utils::IBuffer::BUF_NODELAY;
    publish(p);
}

void CQorvaneSDM::sendLatestData(const void* data, uint32_t size)
{
    Packets::P2PStrmData* p = newDataPacket(size, LATEST, data);
    if (p) p->sendFlags |= Utils::IBuffer::BUF_NODELAY;
    publish(p);
}

void CQorvaneSDM::sendBlocks(Packets::P2PStrmData* packet)
{
    if (!m_own) {
        LOG_PNC("CQorvaneSDM::newDataPacket() - this is not our stream!");
        packet->release();
        return;
    }
    packet->setIds(m_owner.conferenceId(), m_owner.streamId());
    publish(packet);
}

} // namespace DP::Net
