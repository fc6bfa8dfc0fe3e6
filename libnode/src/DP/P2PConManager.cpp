#include "DP/P2PConManager.h"

#include "Log/Log.h"

namespace DP {

P2PConManager::P2PConManager(SessionImpl& session) : m_session(session)
{
    LOG_MA1("DP::P2PConManager::P2PConManager()");
}

P2PConManager::~P2PConManager()
{
    clear();
    LOG_MA1("DP::P2PConManager::~P2PConManager()");
}

void P2PConManager::tryConnectTo(uint32_t nodeId, uint32_t nodeKey, uint32_t address, uint32_t port, bool sysProxy)
{
    if (m_pending.count(nodeId)) {
        LOG_DG2("P2PConManager::tryConnectTo() - %u found in pending list", nodeId);
        return;
    }
    if (m_queue.contains(nodeId)) {
        LOG_DG2("P2PConManager::tryConnectTo() - %u found in CR queue", nodeId);
        return;
    }
    const CR request{nodeId, nodeKey, address, port, sysProxy};
    if (m_pending.size() < kMaxPending || sysProxy) {
        connect(request);
        return;
    }
    LOG_DG2("P2PConManager::tryConnectTo() - add node %u to CR queue", nodeId);
    m_queue.pushHead(nodeId, request);
}

void P2PConManager::connect(const CR& request)
{
    if (!dial(request)) {
        LOG_DG2("Cancel connection request to node %u", request.nodeId);
        return;
    }
    m_pending[request.nodeId] = request;
}

bool P2PConManager::dial(const CR&)
{
    // FIXME: dials through the node and the P2P protocol once they exist.
    return false;
}

void P2PConManager::finishPending(uint32_t nodeId, bool outgoing)
{
    if (outgoing) m_pending.erase(nodeId);
    Utils::LinkedMap<uint32_t, CR>::Item next;
    while (m_pending.size() < kMaxPending && m_queue.popTail(next)) connect(next.second);
}

void P2PConManager::clear()
{
    m_pending.clear();
    m_queue.clear();
}

} // namespace DP
