#pragma once
// DP::Net::CnfNodeList: the nodes of one conference with their seed priority there and the decline each
// last sent to the local node. Callers get copies. Lock order: the list, then the path finder.
// Thread: any; every operation holds the list's lock.
#include "DP/Net/CnfNode.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace DP::Net {

class SessionImpl;

class CnfNodeList {
public:
    explicit CnfNodeList(SessionImpl& session);
    CnfNodeList(const CnfNodeList&) = delete;
    CnfNodeList& operator=(const CnfNodeList&) = delete;
    virtual ~CnfNodeList();

    // The node's record. Absent and add set: taken from the path finder (its use count rises) and
    // stored with seedPriority; present: add is cleared. Empty when absent and not added.
    CnfNode find(uint32_t nodeId, bool& add, uint32_t seedPriority = 0);
    // Takes the record out (the use count is not changed here).
    CnfNode remove(uint32_t nodeId);
    // The lowest seed priority among the nodes that are neither the system proxy nor excluded; on a
    // tie the lower id; 0 when none.
    uint32_t bestSeedNode(uint32_t excluded) const;
    bool isPreferredSeedNode(uint32_t excluded) const;
    RefObj::Ptr<Node> findSysProxy(uint32_t excluded) const;
    void setDecline4(uint32_t nodeId, uint32_t reason, uint32_t expiry);
    // Every node's use count falls by one, then the list is emptied.
    void clear();
    size_t size() const;
    void dump(std::string& text) const;

private:
    SessionImpl& m_session;
    mutable std::mutex m_lock;
    std::map<uint32_t, CnfNode> m_nodes;
};

} // namespace DP::Net
