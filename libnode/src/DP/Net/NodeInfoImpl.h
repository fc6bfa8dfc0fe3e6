#pragma once
// DP::Net::NodeInfoImpl: a node's description handed to the user (getNodeInfo). Holds the node and one
// use of the session; the name stays valid while the record lives.
#include "DP/NodeInfo.h"

namespace DP::Net {

class Node;
class SessionImpl;

class NodeInfoImpl : public NodeInfo {
public:
    NodeInfoImpl(SessionImpl& session, Node& node);
    ~NodeInfoImpl() override;
    const char* name() const override;

private:
    SessionImpl& m_session;
    Node& m_node;
};

} // namespace DP::Net
