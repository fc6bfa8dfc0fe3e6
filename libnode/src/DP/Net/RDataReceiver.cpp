/*
 * Packets arrive on the loop, pass the index check of their own sender and are queued with a
 * reference; the user's thread later pops them. Each sender has a separate index, so a gap in one
 * does not hold back another.
 */
#include "DP/Net/RDataReceiver.h"

#include "DP/Packets/P2PPackets.h"
#include "DP/Net/SessionImpl.h"

#include "Utils/Clock.h"

namespace DP::Net {

RDataReceiver::RDataReceiver(SessionImpl& session) : RDataManager("RDataReceiver"), m_session(session) {}

RDataReceiver::~RDataReceiver()
{
    for (Packets::P2PStrmRData* p : m_queue) p->release();
}

void RDataReceiver::release()
{
    delete this;
}

void RDataReceiver::onDstConnectionChanged(ASIO::IOStream*, ASIO::IOStream*) {}

void RDataReceiver::onNewDataReceived(Packets::P2PStrmRData* packet, ASIO::IOStream* connection)
{
    const uint32_t now = clock ? clock() : static_cast<uint32_t>(Utils::monotonicMs());
    RDataIndex& index = m_senders[packet->sender()];
    const bool taken = index.accept(*packet, now);
    // If 5 was the last index taken and a later packet is refused, an acknowledgement it asks for
    // still says 5.
    if (taken) index.next();
    // Acknowledge what was taken in order, never past a refused packet.
    if (packet->ackNow()) sendRDataAck(*packet, index.lastAccepted(), connection);
    if (!taken) return;
    const uint32_t cnfId = packet->conferenceId();
    const uint32_t strmId = packet->streamId();
    packet->addRef();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(packet);
    }
    // Raised after the lock is freed, so a handler may call pop() directly without deadlocking on
    // the mutex.
    m_session.events().onStrmRData(cnfId, strmId);
}

Packets::P2PStrmRData* RDataReceiver::pop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue.empty()) return nullptr;
    Packets::P2PStrmRData* p = m_queue.front();
    m_queue.pop_front();
    return p;
}

size_t RDataReceiver::queued() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

void RDataReceiver::dump(std::string&) {}

} // namespace DP::Net
