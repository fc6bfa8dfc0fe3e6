/*
 * Keeps a node and its session in use while the user holds the record, releasing the node first
 * because it refers to the session.
 */
#include "DP/Net/NodeInfoImpl.h"

#include "DP/Net/Node.h"
#include "DP/Net/SessionImpl.h"

namespace DP::Net {

NodeInfoImpl::NodeInfoImpl(SessionImpl& session, Node& node) : NodeInfo(node.nodeId()), m_session(session), m_node(node)
{
    m_session.addRef();
    m_node.addRef();
}

NodeInfoImpl::~NodeInfoImpl()
{
    m_node.release();
    m_session.releaseRef();
}

const char* NodeInfoImpl::name() const
{
    return m_node.name().c_str();
}

} // namespace DP::Net
