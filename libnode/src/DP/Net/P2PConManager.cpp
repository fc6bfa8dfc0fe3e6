/*
 * Limits how many outgoing peer links are being opened at once and decides when a closed one is
 * dialled again. A request goes from tryConnectTo either straight to connect and dial or into the
 * queue. A finished handshake or a close comes back through finishPending, which frees the place
 * and dials queued requests. Only then does the path finder learn of the link, and after a close
 * the node may be redialled.
 */
#include "DP/Net/P2PConManager.h"

#include "DP/Net/Node.h"
#include "DP/Net/P2PSessionProtocol.h"
#include "DP/Net/PathFinder.h"
#include "DP/Net/SessionImpl.h"

#include "DP/P2PProtocol.h"
#include "Log/Log.h"

namespace DP::Net {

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
    // A second request for a node already pending or queued is dropped, even when it carries
    // another address or key.
    if (m_pending.count(nodeId)) {
        LOG_DG2("P2PConManager::tryConnectTo() - %u found in pending list", nodeId);
        return;
    }
    if (m_queue.contains(nodeId)) {
        LOG_DG2("P2PConManager::tryConnectTo() - %u found in CR queue", nodeId);
        return;
    }
    const CR request{nodeId, nodeKey, address, port, sysProxy};
    // With 15 requests pending, an ordinary one queues, while one for the system proxy is dialled
    // as the 16th.
    if (m_pending.size() < kMaxPending || sysProxy) {
        connect(request);
        return;
    }
    LOG_DG2("P2PConManager::tryConnectTo() - add node %u to CR queue", nodeId);
    m_queue.pushHead(nodeId, request);
}

void P2PConManager::connect(const CR& request)
{
    // Pending before the dial: a link that fails inside it ends the request it belongs to.
    m_pending[request.nodeId] = request;
    if (!dial(request)) {
        m_pending.erase(request.nodeId);
        LOG_DG2("Cancel connection request to node %u", request.nodeId);
    }
}

bool P2PConManager::dial(const CR& r)
{
    // The request may have waited in the queue, so the node is looked up again and asked whether
    // it still wants a link.
    RefObj::Ptr<Node> node = m_session.pathFinder().getNode(r.nodeId, false);
    if (!node || !node->canConnect()) return false;
    LOG_DBG("Try connect to node %u", r.nodeId);
    auto* link = new P2PSessionProtocol(m_session, P2PProtocol::Connecting);
    link->setPeer(r.nodeId, r.nodeKey);
    m_session.openConnection(r.address, r.port, node->certFingerprint(), node->secondText(), 10,
                             r.sysProxy ? NetworkManager::SystemProxy : NetworkManager::Peer, link);
    return true;
}

bool P2PConManager::onHandShakeFinished(uint32_t nodeId, P2PProtocol* link)
{
    LOG_DBG("P2PConManager::onHandShakeFinished(%u)", nodeId);
    const bool outgoing = link->role() == P2PProtocol::Connecting;
    finishPending(nodeId, outgoing);
    if (outgoing) {
        auto it = m_proxyBackoff.find(nodeId);
        if (it != m_proxyBackoff.end()) it->second.onLinked();
    }
    return m_session.pathFinder().onHandShakeFinished(nodeId, link->stream());
}

void P2PConManager::onConnectionClosed(uint32_t nodeId, P2PProtocol* link)
{
    LOG_DBG("P2PConManager::onConnectionClosed(%u)", nodeId);
    finishPending(nodeId, link->role() == P2PProtocol::Connecting);
    m_session.pathFinder().onConnectionClosed(nodeId, link->stream());
    RefObj::Ptr<Node> node = m_session.pathFinder().getNode(nodeId, false);
    // The path finder has let go of the closed link by now, so a link still present is another one
    // and no redial is needed.
    if (!node || node->connection()) return;
    if (node->isSystemProxy()) {
        redialProxy(*node);
    } else if (node->vbBalance() >= -4) {
        // A balance of -4 still earns a redial after 5 seconds; at -5 none is scheduled here.
        node->scheduleConnect(5);
    }
}

void P2PConManager::redialProxy(Node& node)
{
    RedialBackoff& backoff = m_proxyBackoff[node.nodeId()];
    const uint32_t delayMs = backoff.onFailure();
    if (delayMs == 0) {
        node.tryConnect();
        return;
    }
    LOG_DBG("P2PConManager - system proxy %u failed %u times in a row, redial in %u ms", node.nodeId(),
            backoff.failures(), delayMs);
    node.scheduleConnectMs(delayMs);
}

void P2PConManager::onSuccessVP(uint32_t nodeId, P2PProtocol* /*link*/)
{
    if (RefObj::Ptr<Node> node = m_session.pathFinder().getNode(nodeId, false)) node->onVbResult(true);
}

void P2PConManager::onFailVP(uint32_t nodeId, P2PProtocol* /*link*/)
{
    if (RefObj::Ptr<Node> node = m_session.pathFinder().getNode(nodeId, false)) node->onVbResult(false);
}

void P2PConManager::finishPending(uint32_t nodeId, bool outgoing)
{
    // An incoming link leaves the node's pending request in place, because the dial made from this
    // side is still under way.
    if (outgoing) m_pending.erase(nodeId);
    // A refused dial takes its entry out of m_pending again, so the loop goes on to the next
    // queued request instead of losing the place.
    Utils::LinkedMap<uint32_t, CR>::Item next;
    while (m_pending.size() < kMaxPending && m_queue.popTail(next)) connect(next.second);
}

void P2PConManager::clear()
{
    m_pending.clear();
    m_queue.clear();
    m_proxyBackoff.clear();
}

} // namespace DP::Net
