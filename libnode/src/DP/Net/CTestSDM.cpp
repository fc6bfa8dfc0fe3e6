#include "DP/Net/CTestSDM.h"

#include "DP/Net/SessionImpl.h"

#include "DP/BaseStream.h"
#include "DP/Packets/P2PPackets.h"
#include "Log/Log.h"

namespace DP::Net {

CTestSDM::CTestSDM(SessionImpl& session, BaseStream& stream) : TestSDM(stream), m_session(session) {}

CTestSDM::~CTestSDM()
{
    for (Packets::P2PStrmData* p : m_queue) p->release();
}

void CTestSDM::onStrmData(Packets::P2PStrmData* packet)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        packet->addRef();
        m_queue.push_back(packet);
        while (m_queue.size() > kMaxQueued) {
            m_queue.front()->release();
            m_queue.pop_front();
            LOG_WRN(
                "CTestSDM::onStrmData() drop incomming data packet, because not processing data list is too long ...");
        }
    }
    TestSDM::onStrmData(packet);
    m_session.events().onStrmData(m_stream.conferenceId(), m_stream.streamId());
}

void CTestSDM::addLocalData(Packets::P2PStrmData* packet, bool)
{
    packet->addRef();
    m_packets.push_back(packet);
    while (m_packets.size() > kKept) {
        m_packets.front()->release();
        m_packets.pop_front();
    }
}

Packets::P2PStrmData* CTestSDM::pop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue.empty()) return nullptr;
    Packets::P2PStrmData* p = m_queue.front();
    m_queue.pop_front();
    return p;
}

size_t CTestSDM::queued() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

} // namespace DP::Net
