#include "DP/PathFinder.h"

#include "DP/Node.h"
#include "DP/SessionImpl.h"

#include "ASIO/IOStream.h"
#include "DP/Packets/BasePacket.h"
#include "Log/Log.h"

namespace DP {

PathFinder::PathFinder(SessionImpl& session) : m_session(session)
{
    LOG_MA1("DP::PathFinder::PathFinder()");
}

PathFinder::~PathFinder()
{
    clear();
    LOG_MA1("DP::PathFinder::~PathFinder()");
}

RefObj::Ptr<Node> PathFinder::getNode(uint32_t nodeId, bool create)
{
    RefObj::Ptr<Node> node;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_used.find(nodeId);
        if (it != m_used.end()) {
            node = it->second;
        } else if (RefObj::Ptr<Node>* cached = m_unused.find(nodeId)) {
            node = *cached;
            if (create) {
                LOG_DBG("Move node %u to used nodes list", nodeId);
                m_used.emplace(nodeId, node);
                m_unused.erase(nodeId);
            }
        } else if (create) {
            node = RefObj::Ptr<Node>::adopt(new Node(m_session, nodeId));
            m_used.emplace(nodeId, node);
        }
    }
    if (create && node) node->incUse();
    return node;
}

std::vector<RefObj::Ptr<Node>> PathFinder::getUsedNodes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<RefObj::Ptr<Node>> out;
    for (const auto& [id, n] : m_used) out.push_back(n);
    return out;
}

std::vector<RefObj::Ptr<Node>> PathFinder::getUnusedNodes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<RefObj::Ptr<Node>> out;
    for (const auto& [id, n] : m_unused) out.push_back(n);
    return out;
}

void PathFinder::send2AllNodes(Packets::BasePacket* packet)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& [id, n] : m_used) {
            if (ASIO::IOStream* c = n->connection()) {
                packet->addRef();
                c->sendBuffer(packet);
            }
        }
    }
    packet->release();
}

void PathFinder::clear()
{
    std::map<uint32_t, RefObj::Ptr<Node>> used;
    std::vector<RefObj::Ptr<Node>> unused;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        used.swap(m_used);
        for (const auto& [id, n] : m_unused) unused.push_back(n);
        m_unused.clear();
    }
    for (auto& [id, n] : used) {
        n->stopTimers();
        n->closeConnection(false);
    }
    for (auto& n : unused) n->stopTimers();
}

bool PathFinder::onHandShakeFinished(uint32_t nodeId, ASIO::IOStream* connection)
{
    RefObj::Ptr<Node> node = getNode(nodeId, false);
    if (!node) {
        LOG_WRN("Node %u not found", nodeId);
        return false;
    }
    // FIXME: the node's streams are re-checked once they exist.
    return node->assignConnection(connection);
}

void PathFinder::onConnectionClosed(uint32_t nodeId, ASIO::IOStream* connection)
{
    RefObj::Ptr<Node> node = getNode(nodeId, false);
    if (!node || !connection || node->connection() != connection) return;
    node->closeConnection(true);
    // FIXME: the node's streams look for another seeder once they exist.
}

void PathFinder::moveNodeToUnsed(Node* node)
{
    const uint32_t id = node->nodeId();
    // FIXME: the node also leaves the node-to-streams map once the streams exist.
    node->dropConnection();
    std::vector<RefObj::Ptr<Node>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_used.find(id);
        if (it == m_used.end()) {
            LOG_PNC("PathFinder::moveNodeToUnsed() - node %u not found in used list", id);
        } else if (m_unused.contains(id)) {
            LOG_PNC("PathFinder::moveNodeToUnsed() - node %u already in unused list", id);
        } else {
            LOG_DBG("Move node %u to UNused nodes list", id);
            m_unused.pushHead(id, it->second);
            m_used.erase(it);
            Utils::LinkedMap<uint32_t, RefObj::Ptr<Node>>::Item oldest;
            while (m_unused.size() > kMaxUnused && m_unused.popTail(oldest)) dropped.push_back(oldest.second);
        }
    }
    if (node->connection()) node->closeConnection(true);
}

} // namespace DP
