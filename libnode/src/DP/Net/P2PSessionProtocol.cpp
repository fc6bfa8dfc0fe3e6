/*
 * Enters each peer link on its session's list and holds the session until the link has left that
 * list.
 */
#include "DP/Net/P2PSessionProtocol.h"

#include "DP/Net/SessionImpl.h"

namespace DP::Net {

P2PSessionProtocol::P2PSessionProtocol(SessionImpl& session, Role role) : P2PProtocol(session, role), m_session(session)
{
    m_session.addRef();
    m_session.addLink(this);
}

P2PSessionProtocol::~P2PSessionProtocol()
{
    m_session.removeLink(this);
    m_session.releaseRef();
}

} // namespace DP::Net
