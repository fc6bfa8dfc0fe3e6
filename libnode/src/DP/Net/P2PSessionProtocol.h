#pragma once
// DP::Net::P2PSessionProtocol: a peer link of a session; holds one use of the session for as long as
// the link exists, so the session outlives every link, and is on the session's list of links that a
// stop closes. Thread: the session's loop.
#include "DP/P2PProtocol.h"

namespace DP::Net {

class SessionImpl;

class P2PSessionProtocol : public P2PProtocol {
public:
    P2PSessionProtocol(SessionImpl& session, Role role);
    ~P2PSessionProtocol() override;

private:
    SessionImpl& m_session;
};

} // namespace DP::Net
