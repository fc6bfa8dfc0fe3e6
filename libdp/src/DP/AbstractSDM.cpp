/*
 * Supplies what a stream manager does unless a derived class overrides it: several hooks do
 * nothing, ignored or lost data is only logged, and sending puts a packet on the subscriber's
 * connection. BaseStream calls these hooks and ends the object through release().
 */
#include "DP/AbstractSDM.h"

#include "ASIO/IOStream.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Subscriber.h"
#include "Log/Log.h"

namespace DP {

AbstractSDM::~AbstractSDM() = default;

Subscriber* AbstractSDM::createSubscriber(ASIO::IOStream* connection, uint32_t peerVersion)
{
    return new Subscriber(connection, peerVersion);
}

void AbstractSDM::addLocalData(Packets::P2PStrmData*, bool) {}

bool AbstractSDM::sendToSubscriber(Subscriber* s, Packets::P2PStrmData* packet)
{
    if (!s->ready) return false;
    // sendBuffer() consumes a reference, so one is added first and the caller keeps its own.
    packet->addRef();
    // Index 0 is unnumbered data and must not overwrite the last real index.
    if (packet->index() != 0) s->lastIndexSent = packet->index();
    s->connection->sendBuffer(packet);
    return true;
}

void AbstractSDM::onIgnorePacket(Packets::P2PStrmData* packet, uint32_t lastIndex)
{
    LOG_WRN("AbstractSDM::onIgnorePacket() - ignore packet (packet IDX: %u, last received IDX: %u)", packet->index(),
            lastIndex);
}

void AbstractSDM::onDataLost(uint32_t lastIndex, uint32_t newIndex)
{
    LOG_WRN("AbstractSDM::onDataLost(%u, %u)", lastIndex, newIndex);
}

void AbstractSDM::onSubscriberAllBuffersWriten(Subscriber*) {}
void AbstractSDM::onUnindexedData(Packets::P2PStrmData*) {}
void AbstractSDM::fillStat(Subscriber*, Packets::P2PStrmStat*) {}
void AbstractSDM::onStat(Packets::P2PStrmStat*) {}
void AbstractSDM::onSubscriberRemoved(Subscriber*) {}

void AbstractSDM::release()
{
    // Needs an object made with new; nobody may touch it afterwards.
    delete this;
}

void AbstractSDM::dump(std::string&) {}

} // namespace DP
