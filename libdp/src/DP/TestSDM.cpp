/*
 * Forwards each packet to the current subscribers and keeps a short history for later ones. Every
 * stored packet holds one reference, dropped when it leaves the history or the manager is
 * destroyed.
 */
#include "DP/TestSDM.h"

#include "ASIO/IOStream.h"
#include "DP/BaseStream.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Subscriber.h"

namespace DP {

TestSDM::~TestSDM()
{
    for (auto* p : m_packets) p->release();
}

void TestSDM::fillSubscribed(Packets::P2PStrmSubscribed* packet)
{
    if (!m_packets.empty()) packet->setFirstIndex(m_packets.front()->index());
}

void TestSDM::onSubscribe(Subscriber* s, uint32_t fromIndex)
{
    for (auto* p : m_packets) {
        // fromIndex itself is excluded: with 2 to 6 stored and fromIndex 3, packets 4, 5 and 6 are
        // sent.
        if (p->index() <= fromIndex) continue;
        p->addRef();
        if (p->index() != 0) s->lastIndexSent = p->index();
        s->connection->sendBuffer(p);
    }
}

void TestSDM::onStrmData(Packets::P2PStrmData* packet)
{
    m_stream.forwardToSubscribers(packet);
    packet->addRef();
    m_packets.push_back(packet);
    while (m_packets.size() > kKept) {
        m_packets.front()->release();
        m_packets.pop_front();
    }
}

} // namespace DP
