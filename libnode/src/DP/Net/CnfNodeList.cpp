#include "DP/Net/CnfNodeList.h"

#include "DP/Net/Node.h"
#include "DP/Net/PathFinder.h"
#include "DP/Net/SessionImpl.h"

#include "Log/Log.h"
#include "Utils/Format.h"

#include <vector>

namespace DP::Net {

CnfNodeList::CnfNodeList(SessionImpl& session) : m_session(session) {}

CnfNodeList::~CnfNodeList() = default;

CnfNode CnfNodeList::find(uint32_t nodeId, bool& add, uint32_t seedPriority)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_nodes.find(nodeId);
    if (it != m_nodes.end()) {
        add = false;
        return it->second;
    }
    if (!add) return {};
    CnfNode rec;
    rec.node = m_session.pathFinder().getNode(nodeId, true);
    rec.seedPriority = seedPriority;
    m_nodes.emplace(nodeId, rec);
    return rec;
}

CnfNode CnfNodeList::remove(uint32_t nodeId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_nodes.find(nodeId);
    if (it == m_nodes.end()) return {};
    CnfNode rec = std::move(it->second);
    m_nodes.erase(it);
    return rec;
}

uint32_t CnfNodeList::bestSeedNode(uint32_t excluded) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    uint32_t best = 0;
    uint32_t bestPriority = 0;
    for (const auto& [id, rec] : m_nodes) {
        if (id == excluded || rec.node->isSystemProxy()) continue;
        // Ids ascend, so a tie keeps the lower one.
        if (best == 0 || rec.seedPriority < bestPriority) {
            best = id;
            bestPriority = rec.seedPriority;
        }
    }
    return best;
}

bool CnfNodeList::isPreferredSeedNode(uint32_t excluded) const
{
    const uint32_t me = m_session.client().getMyNodeId();
    return me != 0 && me == bestSeedNode(excluded);
}

RefObj::Ptr<Node> CnfNodeList::findSysProxy(uint32_t excluded) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& [id, rec] : m_nodes)
        if (id != excluded && rec.node->isSystemProxy()) return rec.node;
    return nullptr;
}

void CnfNodeList::setDecline4(uint32_t nodeId, uint32_t reason, uint32_t expiry)
{
    LOG_DBG("Set Decline for CnfNode %u, reason: %u, expired: %u ...", nodeId, reason, expiry);
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_nodes.find(nodeId);
    if (it == m_nodes.end()) {
        LOG_PNC("CnfNodeList::setDecline4() - node %u not found!", nodeId);
        return;
    }
    it->second.declineReason = reason;
    it->second.declineExpiry = expiry;
}

void CnfNodeList::clear()
{
    std::map<uint32_t, CnfNode> nodes;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        nodes.swap(m_nodes);
    }
    // Outside the lock: a node that falls out of use moves to the path finder's cache.
    for (auto& [id, rec] : nodes) rec.node->decUse();
}

size_t CnfNodeList::size() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nodes.size();
}

void CnfNodeList::dump(std::string& text) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& [id, rec] : m_nodes)
        Utils::appendFormat(text, "  Node %u '%s', seed priority: %u\r\n", id, rec.node->name().c_str(),
                            rec.seedPriority);
}

} // namespace DP::Net
